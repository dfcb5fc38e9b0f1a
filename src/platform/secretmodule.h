#pragma once
// What the program and its secret-store module agree on. Both come from one build, so a C++
// object may cross: the module hands out a TLibSecretStore behind the core's interface.
namespace ravelo {
class TSecretStore;

inline constexpr const char* kSecretModuleFile = "ravelo-secret.so";
inline constexpr const char* kMakeSecretStoreSymbol = "ravelo_make_secret_store";
// Makes a store whose calls wait at most boundMs each; the caller owns it.
using TMakeSecretStore = TSecretStore* (*)(long boundMs);

} // namespace ravelo
