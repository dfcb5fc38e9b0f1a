#pragma once
#include "files/secretstore.h"

#include <chrono>
#include <functional>

namespace ravelo {

// Site passwords in the desktop's Secret Service (GNOME Keyring, KWallet, KeePassXC) through
// libsecret, under one schema of the program whose attributes are the catalogue's path, the
// site id, and the site's name and address. A desktop store can hang (a locked keyring putting up a
// prompt, a bus that never answers), so every call runs on a thread of its own and is waited for at
// most the bound; a call that fails or runs past it makes the store unavailable for the rest of the
// session, and every later call answers Unavailable at once. Owns nothing but that state.
class TLibSecretStore : public TSecretStore {
public:
    // A working store answers in 2–20 ms; the first call also connects to the bus and opens a
    // session, and may have to start the keyring daemon.
    static constexpr std::chrono::milliseconds DefaultBound{2000};
    static constexpr const char* SchemaName = "org.ravelo.Ravelo.SitePassword";

    explicit TLibSecretStore(std::chrono::milliseconds bound = DefaultBound);

    TSecretResult Store(const TSecretKey& key, const std::string& label,
                        const std::string& secret) override;
    TSecretResult Fetch(const TSecretKey& key, std::string& secret) override;
    TSecretResult Remove(const TSecretKey& key) override;
    TSecretResult List(const std::string& catalogue, std::vector<TSecretKey>& keys) override;

    bool Available() const { return !FUnavailable; }

private:
    // Runs the work on its own thread; the argument is the call's GCancellable*, the result
    // the call's outcome (found, not found, locked, failed). A locked keyring answers
    // Unavailable for this call only; a failure makes the store unavailable for the session.
    TSecretResult Run(std::function<int(void*)> work);

    std::chrono::milliseconds FBound;
    bool FUnavailable = false;
};

} // namespace ravelo
