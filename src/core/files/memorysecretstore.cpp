#include "files/memorysecretstore.h"

namespace ravelo {

TSecretResult TMemorySecretStore::Store(const TSecretKey& key, const std::string&,
                                        const std::string& secret) {
    FSecrets[key] = secret;
    return TSecretResult::Ok;
}

TSecretResult TMemorySecretStore::Fetch(const TSecretKey& key, std::string& secret) {
    secret.clear();
    auto it = FSecrets.find(key);
    if (it == FSecrets.end()) return TSecretResult::NotFound;
    secret = it->second;
    return TSecretResult::Ok;
}

TSecretResult TMemorySecretStore::Remove(const TSecretKey& key) {
    FSecrets.erase(key);
    return TSecretResult::Ok;
}

TSecretResult TMemorySecretStore::List(const std::string& catalogue,
                                       std::vector<TSecretKey>& keys) {
    keys.clear();
    for (const auto& [key, secret] : FSecrets)
        if (key.Catalogue == catalogue) keys.push_back(key);
    return TSecretResult::Ok;
}

} // namespace ravelo
