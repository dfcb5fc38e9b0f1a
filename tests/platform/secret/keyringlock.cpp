#include "keyringlock.h"

#include <gio/gio.h>

namespace ravelo {
namespace {

constexpr const char* Service = "org.freedesktop.secrets";
constexpr const char* ServicePath = "/org/freedesktop/secrets";
constexpr const char* ServiceInterface = "org.freedesktop.Secret.Service";
constexpr int TimeoutMs = 5000;

// One call on the bus; nullptr with the reason in `error` when it failed.
GVariant* Call(GDBusConnection* bus, const char* path, const char* interface, const char* method,
               GVariant* args, const char* replyType, std::string& error) {
    GError* e = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus, Service, path, interface, method, args,
                                                  G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NONE,
                                                  TimeoutMs, nullptr, &e);
    if (e) {
        error = std::string(method) + ": " + e->message;
        g_error_free(e);
    }
    return reply;
}

GDBusConnection* Bus(std::string& error) {
    GError* e = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &e);
    if (e) {
        error = e->message;
        g_error_free(e);
    }
    return bus;
}

// The object path of the collection that the "default" alias names.
std::string DefaultCollection(GDBusConnection* bus, std::string& error) {
    GVariant* reply = Call(bus, ServicePath, ServiceInterface, "ReadAlias",
                           g_variant_new("(s)", "default"), "(o)", error);
    if (!reply) return {};
    const gchar* path = nullptr;
    g_variant_get(reply, "(&o)", &path);
    std::string out = path;
    g_variant_unref(reply);
    if (out == "/") error = "no default keyring";
    return out == "/" ? std::string() : out;
}

} // namespace

bool LockDefaultKeyring(std::string& error) {
    GDBusConnection* bus = Bus(error);
    if (!bus) return false;
    const std::string collection = DefaultCollection(bus, error);
    bool ok = false;
    if (!collection.empty()) {
        const gchar* paths[] = {collection.c_str(), nullptr};
        GVariant* reply = Call(bus, ServicePath, ServiceInterface, "Lock",
                               g_variant_new("(^ao)", paths), "(aoo)", error);
        if (reply) g_variant_unref(reply);
        ok = DefaultKeyringLocked();
        if (reply && !ok) error = "Lock answered, yet the keyring is still unlocked";
    }
    g_object_unref(bus);
    return ok;
}

bool UnlockDefaultKeyring(const std::string& password, std::string& error) {
    GDBusConnection* bus = Bus(error);
    if (!bus) return false;
    const std::string collection = DefaultCollection(bus, error);
    bool ok = false;
    // The password travels in a "plain" session; the keyring accepts a session only from the
    // connection that opened it, so both calls share this one.
    GVariant* opened =
        collection.empty()
            ? nullptr
            : Call(bus, ServicePath, ServiceInterface, "OpenSession",
                   g_variant_new("(sv)", "plain", g_variant_new_string("")), "(vo)", error);
    if (opened) {
        GVariant* output = nullptr;
        const gchar* session = nullptr;
        g_variant_get(opened, "(v&o)", &output, &session);
        GVariant* secret = g_variant_new(
            "(o@ay@ays)", session, g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, "", 0, 1),
            g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, password.data(), password.size(), 1),
            "text/plain");
        GVariant* reply =
            Call(bus, ServicePath, "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface",
                 "UnlockWithMasterPassword",
                 g_variant_new("(o@(oayays))", collection.c_str(), secret), "()", error);
        if (reply) g_variant_unref(reply);
        std::string ignored;
        if (GVariant* closed = Call(bus, session, "org.freedesktop.Secret.Session", "Close",
                                    nullptr, "()", ignored))
            g_variant_unref(closed);
        g_variant_unref(output);
        g_variant_unref(opened);
        ok = reply && !DefaultKeyringLocked();
        if (reply && !ok) error = "UnlockWithMasterPassword answered, yet the keyring is locked";
    }
    g_object_unref(bus);
    return ok;
}

bool DefaultKeyringLocked() {
    std::string error;
    GDBusConnection* bus = Bus(error);
    if (!bus) return false;
    const std::string collection = DefaultCollection(bus, error);
    bool locked = false;
    if (!collection.empty()) {
        GVariant* reply = Call(bus, collection.c_str(), "org.freedesktop.DBus.Properties", "Get",
                               g_variant_new("(ss)", "org.freedesktop.Secret.Collection", "Locked"),
                               "(v)", error);
        if (reply) {
            GVariant* value = nullptr;
            g_variant_get(reply, "(v)", &value);
            locked =
                g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
            g_variant_unref(value);
            g_variant_unref(reply);
        }
    }
    g_object_unref(bus);
    return locked;
}

} // namespace ravelo
