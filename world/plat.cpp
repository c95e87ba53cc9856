/*
 * Takes a handle to its own object at start, then compares the publishing platform on each update
 * and switches that object off on a mismatch.
 */
#include "world/plat.h"

#include "engine/core/Engine.h"
#include "services/AdEmpty.h"

namespace tw {

void plat::describe(TypeBuilder<plat>& t) {
    t.field("obj", &plat::obj);
}

void plat::start() {
    obj = object();
}

void plat::update() {
    if (!obj) {
        log().info("获取不到游戏对象");
        return;
    }
    if (AdEmpty::CurrentPlateform() != AdEmpty::platformName::OPPO) {
        obj->setActive(false);
        log().info("成功设置");
    }
}

} // namespace tw
