#include "AppearancePortal.h"
#include "DesktopAppearance.h"

#include "EventLoopWait.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace fendrel::test {

// The settings portal as a desktop serves it: Read answers a variant wrapped in a variant.
class FakeSettingsPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    QMap<QString, uint> values; // keys of org.freedesktop.appearance

public slots:
    QDBusVariant Read(const QString& group, const QString& key, const QDBusMessage& message)
    {
        if (group != QLatin1String("org.freedesktop.appearance") || !values.contains(key)) {
            message.setDelayedReply(true);
            bus->send(message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                               QStringLiteral("Requested setting not found")));
            return {};
        }
        return QDBusVariant(QVariant::fromValue(QDBusVariant(values.value(key))));
    }

public:
    QDBusConnection* bus = nullptr;
};

namespace {

const char* const kPath = "/org/freedesktop/portal/desktop";

// A session bus of the test's own, ended with the test.
class PortalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        ASSERT_FALSE(daemon.isEmpty()) << "dbus-daemon is missing (scripts/deps.sh installs it)";
        daemon_.start(
            daemon,
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        ASSERT_TRUE(daemon_.waitForStarted());
        ASSERT_TRUE(WaitUntil([this] { return daemon_.canReadLine(); }, 10000));
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        server_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address_, QStringLiteral("portal")));
        client_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address_, QStringLiteral("client")));
        ASSERT_TRUE(server_->isConnected());
        ASSERT_TRUE(client_->isConnected());
        portal_.bus = server_.get();
    }

    void TearDown() override
    {
        client_.reset();
        server_.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
        daemon_.kill();
        daemon_.waitForFinished();
    }

    void ServePortal()
    {
        ASSERT_TRUE(
            server_->registerObject(QString::fromLatin1(kPath), &portal_, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(server_->registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }

    void SendSettingChanged(const QString& group, const QString& key, uint value)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kPath),
                                                         QStringLiteral("org.freedesktop.portal.Settings"),
                                                         QStringLiteral("SettingChanged"));
        signal << group << key << QVariant::fromValue(QDBusVariant(value));
        ASSERT_TRUE(server_->send(signal));
    }

    QProcess daemon_;
    QString address_;
    std::unique_ptr<QDBusConnection> server_, client_;
    FakeSettingsPortal portal_;
};

using Scheme = DesktopAppearance::ColorScheme;

TEST_F(PortalTest, ReadsTheSchemeAndContrastAndFollowsTheirChanges)
{
    struct Case {
        const char* name;
        uint scheme;
        std::optional<uint> contrast; // absent: an older portal without the key
        Scheme expected;
        bool high;
    };
    const Case cases[] = {
        {"prefer dark", 1, std::nullopt, Scheme::PreferDark, false},
        {"prefer light, high contrast", 2, 1, Scheme::PreferLight, true},
        {"no preference, normal contrast", 0, 0, Scheme::NoPreference, false},
        {"a number from a newer portal", 7, std::nullopt, Scheme::NoPreference, false},
    };
    ServePortal();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        portal_.values.clear();
        portal_.values.insert(QStringLiteral("color-scheme"), c.scheme);
        if (c.contrast)
            portal_.values.insert(QStringLiteral("contrast"), *c.contrast);
        DesktopAppearance appearance;
        // Starts from the other answer, so that taking the portal's shows.
        appearance.setColorScheme(c.expected == Scheme::PreferDark ? Scheme::PreferLight
                                                                   : Scheme::PreferDark);
        // Without the key the contrast stays as it was.
        appearance.setHighContrast(c.contrast ? !c.high : c.high);
        int answers = 0;
        QObject::connect(&appearance, &DesktopAppearance::changed, [&answers] { ++answers; });
        AppearancePortal portal(appearance, *client_);
        // Nothing is known before the event loop runs: the questions did not wait.
        EXPECT_EQ(answers, 0);
        EXPECT_TRUE(WaitUntil(
            [&] { return appearance.colorScheme() == c.expected && appearance.highContrast() == c.high; },
            10000));
    }

    DesktopAppearance appearance;
    portal_.values = {{QStringLiteral("color-scheme"), 2}};
    AppearancePortal portal(appearance, *client_);
    ASSERT_TRUE(WaitUntil([&] { return appearance.colorScheme() == Scheme::PreferLight; }, 10000));
    SendSettingChanged(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 1);
    EXPECT_TRUE(WaitUntil([&] { return appearance.colorScheme() == Scheme::PreferDark; }, 10000));
    SendSettingChanged(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("contrast"), 1);
    EXPECT_TRUE(WaitUntil([&] { return appearance.highContrast(); }, 10000));
    // Another namespace's key of the same name is not the desktop's scheme.
    SendSettingChanged(QStringLiteral("org.example.other"), QStringLiteral("color-scheme"), 2);
    SendSettingChanged(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 0);
    EXPECT_TRUE(WaitUntil([&] { return appearance.colorScheme() == Scheme::NoPreference; }, 10000));
}

TEST_F(PortalTest, WithoutAPortalTheAppearanceStaysAsItWas)
{
    // Nobody owns the portal's name: the bus answers each question with an error.
    DesktopAppearance appearance;
    bool changed = false;
    QObject::connect(&appearance, &DesktopAppearance::changed, [&changed] { changed = true; });
    {
        AppearancePortal portal(appearance, *client_);
        QDBusMessage ping = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"));
        // Once a later call on the same connection has come back, the portal's errors have too.
        ASSERT_EQ(client_->call(ping).type(), QDBusMessage::ReplyMessage);
        QTest::qWait(50);
    }
    EXPECT_FALSE(changed);
    EXPECT_EQ(appearance.colorScheme(), Scheme::NoPreference);
    EXPECT_FALSE(appearance.highContrast());
}

TEST(PortalWithoutBus, ADisconnectedBusAsksNothing)
{
    DesktopAppearance appearance;
    AppearancePortal portal(appearance,
                            QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                          QStringLiteral("nowhere")));
    QTest::qWait(20);
    EXPECT_EQ(appearance.colorScheme(), Scheme::NoPreference);
    QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
}

} // namespace
} // namespace fendrel::test

#include "AppearancePortalTest.moc"
