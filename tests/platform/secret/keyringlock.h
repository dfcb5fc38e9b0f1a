#pragma once
#include <string>

namespace ravelo {

// The keyring of the session bus as the desktop changes it under the program: the user locks
// it (the screen locker, a timeout) and later unlocks it with the login password. Each returns
// false with a reason when the keyring refused.
bool LockDefaultKeyring(std::string& error);
bool UnlockDefaultKeyring(const std::string& password, std::string& error);
// True when the keyring holding new entries is locked; false also when it cannot be asked.
bool DefaultKeyringLocked();

} // namespace ravelo
