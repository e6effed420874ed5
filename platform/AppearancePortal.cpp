#include "AppearancePortal.h"

#include "DesktopAppearance.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace fendrel {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
const QString kContrast = QStringLiteral("contrast");

// Read answers a variant holding the value's variant; SettingChanged carries the value's
// variant itself. Both come down to the number inside.
QVariant Unwrapped(QVariant value)
{
    for (int depth = 0; depth < 4 && value.canConvert<QDBusVariant>(); ++depth)
        value = value.value<QDBusVariant>().variant();
    if (value.canConvert<QDBusArgument>()) {
        const auto argument = value.value<QDBusArgument>();
        if (argument.currentType() == QDBusArgument::VariantType) {
            QDBusVariant inner;
            argument >> inner;
            return Unwrapped(inner.variant());
        }
    }
    return value;
}

} // namespace

AppearancePortal::AppearancePortal(DesktopAppearance& target, QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , target_(target)
    , bus_(std::move(bus))
{
    if (!bus_.isConnected())
        return;
    bus_.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                 SLOT(settingChanged(QString, QString, QDBusVariant)));
    ask(kColorScheme);
    ask(kContrast);
}

void AppearancePortal::ask(const QString& key)
{
    QDBusMessage read = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    read << kAppearance << key;
    auto* call = new QDBusPendingCallWatcher(bus_.asyncCall(read, kTimeoutMilliseconds), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this, key](QDBusPendingCallWatcher* done) {
        answered(key, done);
        done->deleteLater();
    });
}

void AppearancePortal::answered(const QString& key, QDBusPendingCallWatcher* call)
{
    const QDBusPendingReply<QVariant> reply = *call;
    // No portal, an old one without the key, or a time-out: the palette decides.
    if (reply.isError())
        return;
    take(key, reply.value());
}

void AppearancePortal::settingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    if (group == kAppearance)
        take(key, value.variant());
}

void AppearancePortal::take(const QString& key, const QVariant& value)
{
    bool ok = false;
    const unsigned number = Unwrapped(value).toUInt(&ok);
    if (!ok)
        return;
    if (key == kColorScheme)
        target_.setColorScheme(DesktopAppearance::ColorSchemeOf(number));
    else if (key == kContrast)
        target_.setHighContrast(number == 1);
}

} // namespace fendrel
