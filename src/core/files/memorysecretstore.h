#pragma once
#include "files/secretstore.h"

#include <map>

namespace ravelo {

// A secret store that lives only as long as the program: used where no desktop store can be
// had, so that passwords are still typed during the session but are written nowhere.
class TMemorySecretStore : public TSecretStore {
public:
    TSecretResult Store(const TSecretKey& key, const std::string& label,
                        const std::string& secret) override;
    TSecretResult Fetch(const TSecretKey& key, std::string& secret) override;
    TSecretResult Remove(const TSecretKey& key) override;
    TSecretResult List(const std::string& catalogue, std::vector<TSecretKey>& keys) override;
    bool Persistent() const override { return false; }

private:
    std::map<TSecretKey, std::string> FSecrets;
};

} // namespace ravelo
