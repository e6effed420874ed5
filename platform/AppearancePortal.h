#pragma once

#include <QDBusConnection>
#include <QObject>

class QDBusPendingCallWatcher;
class QDBusVariant;

namespace fendrel {

class DesktopAppearance;

// Reads the desktop's colour scheme and contrast from the XDG settings portal
// (org.freedesktop.portal.Settings, namespace org.freedesktop.appearance) and follows its
// SettingChanged signal. The questions are asked without waiting: the answers, if any
// come, are handed to `target` later on the GUI thread. Without a bus or a portal the
// target keeps what it had.
class AppearancePortal : public QObject {
    Q_OBJECT
public:
    static constexpr int kTimeoutMilliseconds = 2000;

    AppearancePortal(DesktopAppearance& target, QDBusConnection bus, QObject* parent = nullptr);

private slots:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void ask(const QString& key);
    void answered(const QString& key, QDBusPendingCallWatcher* call);
    void take(const QString& key, const QVariant& value);

    DesktopAppearance& target_;
    QDBusConnection bus_;
};

} // namespace fendrel
