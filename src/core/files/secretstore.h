#pragma once
#include <compare>
#include <cstdint>
#include <string>
#include <vector>

namespace ravelo {

// Names one site password: the catalogue it belongs to, the site's id, and the site's name
// and address. Two catalogues (two renamed copies of the program) never share an entry, even
// for the same site id; and as a deleted site's id is handed out again, an entry left behind
// (a locked keyring could not remove it) matches a later site only if that site has the same
// name and address, that is, only the same site again.
struct TSecretKey {
    std::string Catalogue; // absolute path of the catalogue file, as on disk
    int32_t SiteId = 0;
    std::string SiteName; // CP932
    std::string SiteUrl;  // CP932
    // An entry of an earlier version, keyed by catalogue and id alone: never offered to a
    // site, since it cannot tell a site from a later one with the same id.
    bool Legacy = false;

    auto operator<=>(const TSecretKey&) const = default;
};

enum class TSecretResult {
    Ok,
    NotFound,   // the store answered: there is no such entry
    Unavailable // the store cannot be reached, is locked, or did not answer in time
};

// Where site passwords are kept outside the catalogue file. Secrets and labels are model text
// (CP932); an implementation converts them for its own storage. No implementation ever logs or
// prints a secret.
class TSecretStore {
public:
    virtual ~TSecretStore() = default;

    // Puts the secret under the key, replacing an entry that is there. The label is what a
    // desktop password manager shows beside the entry.
    virtual TSecretResult Store(const TSecretKey& key, const std::string& label,
                                const std::string& secret) = 0;
    // On Ok the secret is in `secret`; otherwise `secret` is left empty.
    virtual TSecretResult Fetch(const TSecretKey& key, std::string& secret) = 0;
    // Ok when the entry is gone afterwards, whether or not it was there. Only the entry of
    // exactly this key goes.
    virtual TSecretResult Remove(const TSecretKey& key) = 0;
    // The keys of the catalogue's entries that can be changed now (an entry that a locked
    // keyring holds is left out).
    virtual TSecretResult List(const std::string& catalogue, std::vector<TSecretKey>& keys) = 0;
    // False for a store that forgets everything when the program ends: a password is never
    // moved out of a file into it.
    virtual bool Persistent() const { return true; }
};

} // namespace ravelo
