/*
 * Keeps a process-wide table of named meshes behind one mutex, which each access through
 * registerMadeMesh, madeMesh and hasMadeMesh holds.
 */
#include "engine/render/MadeMeshes.h"

#include <map>
#include <mutex>

namespace tw::render {

namespace {

struct Registry {
    std::mutex lock;
    std::map<std::string, std::vector<PrimitiveDetail>, std::less<>> meshes;
};

Registry& registry() {
    // Built on first use, so registering during static initialisation works too.
    static Registry r;
    return r;
}

} // namespace

void registerMadeMesh(std::string_view name, std::vector<PrimitiveDetail> details) {
    Registry& r = registry();
    const std::lock_guard guard(r.lock);
    // A name registered again replaces its earlier details.
    r.meshes.insert_or_assign(std::string(name), std::move(details));
}

std::vector<PrimitiveDetail> madeMesh(std::string_view name) {
    Registry& r = registry();
    const std::lock_guard guard(r.lock);
    const auto it = r.meshes.find(name);
    // The copy is made while the lock is held, so a later replacement cannot disturb the caller.
    return it == r.meshes.end() ? std::vector<PrimitiveDetail>{} : it->second;
}

bool hasMadeMesh(std::string_view name) {
    Registry& r = registry();
    const std::lock_guard guard(r.lock);
    return r.meshes.contains(name);
}

std::string madeSource(std::string_view name) {
    return "made:" + std::string(name);
}

} // namespace tw::render
