// The secret-store sessions that must each start in a fresh process: libsecret connects to the
// bus once per process, and a second session must not learn from the first.
//   ravelo-secretchild no-bus | silent-bus | catalogue-without-service
//   ravelo-secretchild locked-session CATALOGUE | unlocked-session CATALOGUE
// Each failed check is printed; the exit status is 0 when all held, 1 when one failed and 2 for
// an unknown session, so that a misspelt name never passes.
#include "libsecretstore.h"

#include "files/datalist.h"
#include "files/messages.h"
#include "recordingsink.h"
#include "scratchdir.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace ravelo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

int Failures = 0;

template <class T> std::string Show(const T& value) {
    std::ostringstream out;
    if constexpr (std::is_enum_v<T>)
        out << static_cast<std::underlying_type_t<T>>(value);
    else
        out << value;
    return out.str();
}
template <class R, class P> std::string Show(const std::chrono::duration<R, P>& d) {
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()) + " ms";
}
std::string Show(const std::vector<std::string>& texts) {
    std::string out = "{";
    for (const std::string& t : texts) out += " \"" + t + "\"";
    return out + " }";
}

bool Report(bool held, int line, const std::string& what, const std::string& why) {
    if (held) return true;
    std::cerr << "secretchild_main.cpp:" << line << ": failed: " << what;
    if (!why.empty()) std::cerr << " (" << why << ")";
    std::cerr << "\n";
    ++Failures;
    return false;
}

// Each side is evaluated once: many are calls into the store.
template <class A, class B, class Op>
bool Compare(const A& a, const B& b, Op op, int line, const char* text, const char* why) {
    return Report(op(a, b), line, std::string(text) + ", got " + Show(a) + " and " + Show(b), why);
}

// Each returns whether the check held, so that a check the rest depends on can end the session.
#define CHECK(cond, why) Report(bool(cond), __LINE__, #cond, why)
#define CHECK_EQ(a, b, why) Compare((a), (b), std::equal_to<>(), __LINE__, #a " == " #b, why)
#define CHECK_LT(a, b, why) Compare((a), (b), std::less<>(), __LINE__, #a " < " #b, why)
#define CHECK_GE(a, b, why) Compare((a), (b), std::greater_equal<>(), __LINE__, #a " >= " #b, why)

// A unix socket that accepts connections and never says a word: a bus, or a secret service
// behind it, that hangs.
class TSilentSocket {
public:
    TSilentSocket() : FPath(FDir.File("bus")) {
        FFd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, FPath.c_str(), sizeof(addr.sun_path) - 1);
        if (FFd < 0 || bind(FFd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
            listen(FFd, 16) != 0)
            throw std::runtime_error("cannot listen on " + FPath);
    }
    ~TSilentSocket() {
        if (FFd >= 0) close(FFd);
    }
    TSilentSocket(const TSilentSocket&) = delete;
    TSilentSocket& operator=(const TSilentSocket&) = delete;
    const std::string& Path() const { return FPath; }

private:
    TScratchDir FDir{"ravelo-silent"};
    std::string FPath;
    int FFd = -1;
};

const TSecretKey Key{"/tmp/ravelo-secret-test/QA/ravelo.def", 256, "", ""};

// The first call meets the dead or silent bus and gives up within the bound; every later call
// answers at once.
void ExpectUnavailableWithinBound(TLibSecretStore& store, std::chrono::milliseconds bound) {
    std::string got = "stale";
    auto start = Clock::now();
    CHECK_EQ(store.Fetch(Key, got), TSecretResult::Unavailable, "");
    // Generous: a loaded machine may be slow, but a call that hung would never come back.
    CHECK_LT(Clock::now() - start, bound + 5s, "");
    CHECK_EQ(got, "", "");
    CHECK(!store.Available(), "");

    start = Clock::now();
    CHECK_EQ(store.Store(Key, "label", "secret"), TSecretResult::Unavailable, "");
    CHECK_EQ(store.Remove(Key), TSecretResult::Unavailable, "");
    // Two calls that each waited for the bus again would take twice the bound.
    CHECK_LT(Clock::now() - start, 2 * bound, "later calls answer at once");
}

void NoBus() {
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/ravelo-no-bus", 1);
    TLibSecretStore store(500ms);
    ExpectUnavailableWithinBound(store, 500ms);
}

void SilentBus() {
    TSilentSocket silent;
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + silent.Path()).c_str(), 1);
    TLibSecretStore store(300ms);
    const auto start = Clock::now();
    ExpectUnavailableWithinBound(store, 300ms);
    CHECK_GE(Clock::now() - start, 300ms, "the silent bus should have been waited for");
}

// The program goes on without a store: typed passwords stay for the session and never reach
// the file, an old file's password stays in it, and the user is told once of each.
void CatalogueWithoutService() {
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/ravelo-no-bus", 1);
    TScratchDir folder("ravelo-secret");
    const std::string path = folder.File("ravelo.def");
    WriteFile(path, "N00000100,0,A,,,,\r\nN00000101,0,Old,,me,\"from file\",\r\n");
    TLibSecretStore store(500ms);
    TRecordingSink sink;
    TDataList catalogue(&store, &sink);
    const auto start = Clock::now();
    catalogue.LoadCatalogue(path);
    CHECK_LT(Clock::now() - start, 1s, "");
    if (!CHECK_EQ(sink.Messages.size(), 1u, "")) return;
    CHECK_EQ(sink.Messages[0].first, TMessageKind::Warning, "");
    CHECK_EQ(catalogue.Sites().FindSite(257)->Password, "from file", "");

    catalogue.Sites().FindSite(256)->Password = "typed";
    catalogue.Dirty = true;
    catalogue.SaveCatalogue();
    // The typed one is written nowhere; the old file's own stays where it was until a store
    // takes it.
    CHECK_EQ(ReadFile(path), "N00000100,0,A,,,,\r\nN00000101,0,Old,,me,\"from file\",\r\n", "");
    CHECK_EQ(catalogue.Sites().FindSite(256)->Password, "typed", "");
    CHECK_EQ(sink.Messages.size(), 2u, "");
    CHECK_LT(Clock::now() - start, 1500ms, "");
}

// First session: the keyring is locked from the start. The user deletes a site that has a
// password in the keyring and adds a new one, which takes the free id, and renames another.
void LockedSession(const std::string& path) {
    TLibSecretStore store;
    TRecordingSink sink;
    TDataList catalogue(&store, &sink);
    catalogue.LoadCatalogue(path);
    TNodeList& sites = catalogue.Sites();
    if (!CHECK_EQ(sites.Count(), 3u, "")) return;
    CHECK_EQ(sites.FindSite(256)->Password, "", "a locked keyring shows nothing");
    CHECK_EQ(sites.FindSite(257)->Password, "file pass", "");

    catalogue.SelectSite(sites.FindSite(256));
    catalogue.DeleteCurrentSite();
    TNodeInfo* added = sites.NewSite(0, "New");
    if (!CHECK_EQ(added->SiteId, 256, "")) return;
    added->SiteUrl = "http://new.example";
    sites.FindSite(258)->SiteName = "Renamed";
    catalogue.SaveCatalogue();
    CHECK_EQ(added->Password, "", "");
    CHECK_EQ(sites.FindSite(257)->Password, "file pass", "");
    // Told that the keyring cannot be used, and that the old password stays in the file.
    if (!CHECK_EQ(sink.Messages.size(), 2u, Show(sink.Texts()).c_str())) return;
    for (const auto& message : sink.Messages)
        CHECK_EQ(message.first, TMessageKind::Warning, message.second.c_str());
}

// Second session, the keyring unlocked: neither the new nor the renamed site is offered a
// password, since nothing tells whose the entries under their ids are; the first save moves
// the file's password into the keyring and loses neither entry. Once the new site has a
// password of its own, the deleted site's entry goes.
void UnlockedSession(const std::string& path) {
    TLibSecretStore store;
    TRecordingSink sink;
    TDataList catalogue(&store, &sink);
    catalogue.LoadCatalogue(path);
    TNodeInfo* site = catalogue.Sites().FindSite(256);
    if (!CHECK(site != nullptr, "")) return;
    CHECK_EQ(site->SiteName, "New", "");
    CHECK_EQ(site->Password, "", "the deleted site's password offered to its successor");
    CHECK_EQ(catalogue.Sites().FindSite(258)->Password, "", "");
    CHECK(catalogue.Dirty, "the file's password still waits to move");
    catalogue.SaveCatalogue();

    std::vector<TSecretKey> entries;
    if (!CHECK_EQ(store.List(std::filesystem::canonical(path).string(), entries), TSecretResult::Ok,
                  ""))
        return;
    CHECK_EQ(entries.size(), 3u, "a save that cannot place an entry keeps it");

    site->Password = "new secret";
    catalogue.Dirty = true;
    catalogue.SaveCatalogue();
    CHECK_EQ(sink.Texts(), std::vector<std::string>{}, "");
}

} // namespace
} // namespace ravelo

int main(int argc, char** argv) {
    using namespace ravelo;
    const std::map<std::string, std::function<void()>> plain = {
        {"no-bus", NoBus},
        {"silent-bus", SilentBus},
        {"catalogue-without-service", CatalogueWithoutService}};
    const std::map<std::string, std::function<void(const std::string&)>> withCatalogue = {
        {"locked-session", LockedSession}, {"unlocked-session", UnlockedSession}};
    const std::string name = argc > 1 ? argv[1] : "";
    try {
        if (argc == 2 && plain.count(name)) {
            plain.at(name)();
        } else if (argc == 3 && withCatalogue.count(name)) {
            withCatalogue.at(name)(argv[2]);
        } else {
            std::cerr << "ravelo-secretchild: no session \"" << name << "\" with these arguments\n";
            return 2;
        }
    } catch (const std::exception& e) {
        std::cerr << "ravelo-secretchild " << name << ": " << e.what() << "\n";
        return 1;
    }
    return Failures == 0 ? 0 : 1;
}
