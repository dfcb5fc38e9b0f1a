#include "secretmodule.h"

#include "libsecretstore.h"

#include <string_view>

static_assert(std::string_view(ravelo::kMakeSecretStoreSymbol) == "ravelo_make_secret_store");

extern "C" __attribute__((visibility("default"))) ravelo::TSecretStore*
ravelo_make_secret_store(long boundMs) {
    return new ravelo::TLibSecretStore(std::chrono::milliseconds{boundMs});
}
