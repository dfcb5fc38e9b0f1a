#pragma once
#include <compare>
#include <cstdint>
#include <string>

namespace ravelo {

// Names one site password: the catalogue it belongs to and the site's id. Two catalogues (two
// renamed copies of the program) never share an entry, even for the same site id.
struct TSecretKey {
    std::string Catalogue; // absolute path of the catalogue file, as on disk
    int32_t SiteId = 0;

    auto operator<=>(const TSecretKey&) const = default;
};

enum class TSecretResult {
    Ok,
    NotFound,   // the store answered: there is no such entry
    Unavailable // the store cannot be reached (or did not answer in time) for this session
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
    // Ok when the entry is gone afterwards, whether or not it was there.
    virtual TSecretResult Remove(const TSecretKey& key) = 0;
};

} // namespace ravelo
