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

} // namespace ravelo
