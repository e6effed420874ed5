#include "NetworkHelpers.h"

#include "CancelSignal.h"

#include "LocalHttpServer.h"
#include "NamedCases.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ifaddrs.h>
#include <memory>
#include <net/if.h>
#include <netinet/in.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fendrel {
namespace {

using fendrel::test::PrintTo;

using test::TempFolder;

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Short enough to keep the suite quick; the hanging endpoint never answers at all.
const NetworkTimeouts ShortTimeouts {2000ms, 300ms};

// A name that can never resolve (RFC 2606).
const std::string UnresolvableBase = "http://fendrel-test-host.invalid";

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> FolderEntries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

class NetworkTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ClearProxyEnvironment(); }

    LocalHttpServer server_;
    TempFolder folder_;
};

// --- ProbeUrl -----------------------------------------------------------------------------

struct ProbeCase {
    const char* name;
    // Builds the address from the running server's base address.
    std::function<std::string(const std::string& base)> address;
    bool expected;
    NetworkTimeouts timeouts = {};
};

class ProbeUrlTest : public NetworkTest, public testing::WithParamInterface<ProbeCase> { };

TEST_P(ProbeUrlTest, TrueExactlyFor200And302)
{
    const ProbeCase& row = GetParam();
    const std::string address = row.address(server_.base());
    EXPECT_EQ(ProbeUrl(address, row.timeouts), row.expected) << "address " << address;
}

std::function<std::string(const std::string&)> Path(std::string path)
{
    return [path](const std::string& base) { return base + path; };
}

std::function<std::string(const std::string&)> Fixed(std::string address)
{
    return [address](const std::string&) { return address; };
}

std::string RefusedBase() { return "http://127.0.0.1:" + std::to_string(UnusedLocalPort()); }

INSTANTIATE_TEST_SUITE_P(
    Table, ProbeUrlTest,
    testing::Values(ProbeCase {"ok200", Path("/status/200"), true},
                    ProbeCase {"found302", Path("/status/302"), true},
                    ProbeCase {"emptyBody200", Path("/body/"), true},
                    ProbeCase {"largeBodyNotRead", Path("/size/5000000"), true},
                    ProbeCase {"moved301", Path("/status/301"), false},
                    ProbeCase {"noContent204", Path("/status/204"), false},
                    ProbeCase {"notFound404", Path("/status/404"), false},
                    ProbeCase {"serverError500", Path("/status/500"), false},
                    ProbeCase {"refusedPort", [](const std::string&) { return RefusedBase() + "/"; }, false},
                    ProbeCase {"unresolvableHost", Fixed(UnresolvableBase + "/"), false},
                    ProbeCase {"neverAnswers", Path("/hang"), false, ShortTimeouts},
                    ProbeCase {"emptyAddress", Fixed(""), false},
                    ProbeCase {"notAnAddress", Fixed("not an address"), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetworkTest, ProbeSendsAgentNameAndBypassesCaches)
{
    ASSERT_TRUE(ProbeUrl(server_.base() + "/status/200?probe"));
    const std::string log = server_.RequestLog();
    for (const char* header : {"User-Agent: InetURL:/1.0", "Cache-Control: no-cache", "Pragma: no-cache"})
        EXPECT_NE(log.find(std::string("/status/200?probe ") + header), std::string::npos)
            << "missing \"" << header << "\" in the request log:\n"
            << log;
}

TEST_F(NetworkTest, ProbeFollowsNoRedirect)
{
    for (const char* path : {"/status/301", "/status/302"}) {
        ProbeUrl(server_.base() + path);
        const std::string log = server_.RequestLog();
        EXPECT_EQ(log.find("/status/200"), std::string::npos) << path << " was followed:\n" << log;
    }
}

// Other schemes must not reach the server at all, not even to fail there.
TEST_F(NetworkTest, OnlyHttpAndHttpsAreSpoken)
{
    const std::string hostPort = server_.base().substr(std::string("http://").size());
    const fs::path localFile = folder_.path() / "local.txt";
    WriteFile(localFile, "1.1\n");
    const fs::path target = folder_.path() / "copy.txt";
    for (const std::string& address :
         {"ftp://" + hostPort + "/status/200", "gopher://" + hostPort + "/status/200",
          "dict://" + hostPort + "/status/200", "file://" + localFile.string()}) {
        EXPECT_FALSE(ProbeUrl(address, ShortTimeouts)) << address;
        EXPECT_FALSE(DownloadToFile(address, target.string(), ShortTimeouts)) << address;
        EXPECT_FALSE(fs::exists(target)) << address;
    }
    EXPECT_EQ(server_.RequestLog(), "");
}

// --- DownloadToFile -----------------------------------------------------------------------

constexpr char EarlierContent[] = "earlier copy\n";

struct DownloadCase {
    const char* name;
    std::function<std::string(const std::string& base)> address;
    bool expected;
    std::string body; // the file's content after a success
    bool earlierFile = true;
    NetworkTimeouts timeouts = {};
};

class DownloadToFileTest : public NetworkTest, public testing::WithParamInterface<DownloadCase> { };

// On success the file holds exactly the body; on failure an earlier file is untouched, no
// file appears where there was none, and no temporary file is left behind.
TEST_P(DownloadToFileTest, ReplacesFileOnlyAfterCompleteTransfer)
{
    const DownloadCase& row = GetParam();
    const fs::path target = folder_.path() / "update.dat";
    if (row.earlierFile)
        WriteFile(target, EarlierContent);
    const std::string address = row.address(server_.base());

    EXPECT_EQ(DownloadToFile(address, target.string(), row.timeouts), row.expected) << "address " << address;

    if (row.expected) {
        EXPECT_EQ(ReadFile(target), row.body);
    } else if (row.earlierFile) {
        EXPECT_EQ(ReadFile(target), EarlierContent);
    }
    const std::vector<std::string> expectedEntries = row.expected || row.earlierFile
        ? std::vector<std::string> {"update.dat"}
        : std::vector<std::string> {};
    EXPECT_EQ(FolderEntries(folder_.path()), expectedEntries);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DownloadToFileTest,
    testing::Values(
        DownloadCase {"overwritesEarlierFile", Path("/body/1.1%0D%0Anotes"), true, "1.1\r\nnotes"},
        DownloadCase {"createsNewFile", Path("/body/1.2"), true, "1.2", false},
        DownloadCase {"emptyResource", Path("/body/"), true, ""},
        DownloadCase {"followsRedirect", Path("/status/302"), true, "status 200\n"},
        DownloadCase {"exactlyOneMebibyte", Path("/size/1048576"), true, std::string(1048576, 'x')},
        DownloadCase {"notFound404", Path("/status/404"), false, ""},
        DownloadCase {"notFoundWithoutEarlierFile", Path("/status/404"), false, "", false},
        DownloadCase {"serverError500", Path("/status/500"), false, ""},
        DownloadCase {"noContent204", Path("/status/204"), false, ""},
        DownloadCase {"overOneMebibyteAnnounced", Path("/size/1048577"), false, ""},
        DownloadCase {"overOneMebibyteUnannounced", Path("/unsized/1048577"), false, ""},
        DownloadCase {"refusedPort", [](const std::string&) { return RefusedBase() + "/x"; }, false, ""},
        DownloadCase {"unresolvableHost", Fixed(UnresolvableBase + "/x"), false, ""},
        DownloadCase {"neverAnswers", Path("/hang"), false, "", true, ShortTimeouts}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetworkTest, DownloadIntoUnwritablePlaceFails)
{
    const fs::path missingFolder = folder_.path() / "missing" / "update.dat";
    EXPECT_FALSE(DownloadToFile(server_.base() + "/body/1.1", missingFolder.string()));

    // A folder standing where the file should go is neither replaced nor filled.
    const fs::path folderAsTarget = folder_.path() / "update.dat";
    fs::create_directory(folderAsTarget);
    EXPECT_FALSE(DownloadToFile(server_.base() + "/body/1.1", folderAsTarget.string()));
    EXPECT_TRUE(fs::is_directory(folderAsTarget));
    EXPECT_EQ(FolderEntries(folder_.path()), std::vector<std::string> {"update.dat"});
}

// Where a redirect may lead: the site is the first address's scheme, host and port.
TEST(SameSiteTest, SchemeHostAndPortWithoutCredentials)
{
    const struct {
        const char* label;
        const char* target;
        bool same;
    } cases[] = {
        {"samePlace", "https://site.example/software/update.dat", true},
        {"defaultPortWritten", "https://site.example:443/x", true},
        {"hostInCapitals", "https://SITE.example/x", true},
        {"queryAndFragment", "https://site.example/x?a=b#c", true},
        {"otherPort", "https://site.example:8443/x", false},
        {"httpDefaultPort", "http://site.example/x", false},
        {"otherHost", "https://other.example/x", false},
        {"subdomain", "https://www.site.example/x", false},
        {"hostAsPrefix", "https://site.example.evil/x", false},
        {"userAndPassword", "https://user:password@site.example/x", false},
        {"userOnly", "https://user@site.example/x", false},
        {"emptyPassword", "https://user:@site.example/x", false},
        {"otherScheme", "ftp://site.example/x", false},
        {"relative", "/software/update.dat", false},
        {"notAnAddress", "site example", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(IsSameSite("https://site.example/software/update.dat", c.target), c.same);
    }
}

// --- Cancelling ---------------------------------------------------------------------------

struct CancelCase {
    const char* name;
    std::function<bool(const std::string& address, const std::string& target, const CancelSignal& cancel)>
        transfer;
};

void PrintTo(const CancelCase& row, std::ostream* out) { *out << row.name; }

class CancelTest : public NetworkTest, public testing::WithParamInterface<CancelCase> { };

// A transfer that the server never answers ends as soon as another thread raises the
// signal, long before its time-out, and leaves nothing in the folder.
TEST_P(CancelTest, RaisedSignalEndsAHangingTransferAtOnce)
{
    const CancelCase& row = GetParam();
    const std::string target = (folder_.path() / "update.dat").string();
    CancelSignal cancel;
    bool result = true;
    std::thread transfer([&] { result = row.transfer(server_.base() + "/hang", target, cancel); });
    while (server_.RequestLog().find("/hang Host:") == std::string::npos)
        std::this_thread::sleep_for(10ms);

    const auto raised = std::chrono::steady_clock::now();
    cancel.Raise();
    transfer.join();
    EXPECT_LT(std::chrono::steady_clock::now() - raised, 500ms);
    EXPECT_FALSE(result);
    EXPECT_TRUE(FolderEntries(folder_.path()).empty()) << FolderEntries(folder_.path()).front();

    // Raised before the call, the signal keeps it from reaching the server at all.
    const std::string before = server_.RequestLog();
    EXPECT_FALSE(row.transfer(server_.base() + "/status/200", target, cancel));
    EXPECT_EQ(server_.RequestLog(), before);
}

INSTANTIATE_TEST_SUITE_P(Table, CancelTest,
                         testing::Values(CancelCase {"probe",
                                                     [](const std::string& address, const std::string&,
                                                        const CancelSignal& cancel) {
                                                         return ProbeUrl(address, {}, &cancel);
                                                     }},
                                         CancelCase {"download",
                                                     [](const std::string& address, const std::string& target,
                                                        const CancelSignal& cancel) {
                                                         return DownloadToFile(address, target, {}, &cancel);
                                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- TLS ---------------------------------------------------------------------------------

// A server whose certificate no authority signed: the request must stop at the handshake.
TEST(TlsTest, UntrustedCertificateIsRefused)
{
    ClearProxyEnvironment();
    TempFolder folder;
    const std::string certificate = (folder.path() / "cert.pem").string();
    const std::string key = (folder.path() / "key.pem").string();
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "
                                "/CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '"
        + key + "' -out '" + certificate + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const LocalHttpServer server(LocalHttpServer::Tls {certificate, key});
    const fs::path target = folder.path() / "update.dat";

    EXPECT_FALSE(ProbeUrl(server.base() + "/status/200"));
    EXPECT_FALSE(DownloadToFile(server.base() + "/body/1.1", target.string()));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(server.RequestLog(), "");
}

// --- IsOnline ----------------------------------------------------------------------------

struct Interface {
    unsigned flags;
    int family; // AF_UNSPEC: no address at all
    const char* address;
};

struct InterfaceCase {
    const char* name;
    std::vector<Interface> interfaces;
    bool expected;
};

// Holds the addresses a getifaddrs list points into.
class InterfaceList {
public:
    explicit InterfaceList(const std::vector<Interface>& interfaces)
        : entries_(interfaces.size())
        , addresses_(interfaces.size())
    {
        for (std::size_t i = 0; i < interfaces.size(); ++i) {
            ifaddrs& entry = entries_[i];
            entry.ifa_flags = interfaces[i].flags;
            entry.ifa_next = i + 1 < entries_.size() ? &entries_[i + 1] : nullptr;
            entry.ifa_addr = Address(interfaces[i], addresses_[i]);
        }
    }
    const ifaddrs* head() const { return entries_.empty() ? nullptr : &entries_.front(); }

private:
    static sockaddr* Address(const Interface& interface, sockaddr_storage& storage)
    {
        storage.ss_family = static_cast<sa_family_t>(interface.family);
        if (interface.family == AF_INET)
            inet_pton(AF_INET, interface.address, &reinterpret_cast<sockaddr_in*>(&storage)->sin_addr);
        else if (interface.family == AF_INET6)
            inet_pton(AF_INET6, interface.address, &reinterpret_cast<sockaddr_in6*>(&storage)->sin6_addr);
        return interface.family == AF_UNSPEC ? nullptr : reinterpret_cast<sockaddr*>(&storage);
    }

    std::vector<ifaddrs> entries_;
    std::vector<sockaddr_storage> addresses_;
};

class NetworkInterfaceTest : public testing::TestWithParam<InterfaceCase> { };

TEST_P(NetworkInterfaceTest, NeedsAnUpNonLoopbackInterfaceWithAnAddress)
{
    const InterfaceCase& row = GetParam();
    const InterfaceList list(row.interfaces);
    EXPECT_EQ(HasNetworkInterface(list.head()), row.expected);
}

constexpr unsigned Up = IFF_UP | IFF_RUNNING;
constexpr unsigned Loopback = IFF_UP | IFF_RUNNING | IFF_LOOPBACK;
constexpr int Packet = AF_PACKET;

INSTANTIATE_TEST_SUITE_P(
    Table, NetworkInterfaceTest,
    testing::Values(InterfaceCase {"noInterfaces", {}, false},
                    InterfaceCase {"loopbackOnly",
                                   {{Loopback, AF_INET, "127.0.0.1"}, {Loopback, AF_INET6, "::1"}},
                                   false},
                    InterfaceCase {"ipv4Up", {{Up, AF_INET, "192.168.1.20"}}, true},
                    InterfaceCase {"ipv6GlobalUp", {{Up, AF_INET6, "2001:db8::5"}}, true},
                    InterfaceCase {"ipv4Down", {{0, AF_INET, "192.168.1.20"}}, false},
                    InterfaceCase {"linkOnlyNoAddress", {{Up, Packet, ""}, {Up, AF_UNSPEC, ""}}, false},
                    InterfaceCase {"ipv4SelfAssigned", {{Up, AF_INET, "169.254.10.1"}}, false},
                    InterfaceCase {"ipv6LinkLocal", {{Up, AF_INET6, "fe80::1"}}, false},
                    InterfaceCase {"laterEntryCounts",
                                   {{Loopback, AF_INET, "127.0.0.1"},
                                    {Up, AF_INET6, "fe80::1"},
                                    {Up, AF_INET, "10.0.0.7"}},
                                   true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendrel
