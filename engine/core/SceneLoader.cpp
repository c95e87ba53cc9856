/*
 * Turns JSON scene and template files into trees of objects with components. A scene goes through
 * two steps: parse() reads and checks the document into a StagedScene, and build() then creates
 * the objects from it. Builder expands template instances as plain JSON before making objects, and
 * JsonReader feeds single values to the field readers. References are only noted down while
 * objects are made, and resolve() fills them in once every id is known. Problems inside are thrown
 * as LoadError and leave the loader as a failed Status or an error string.
 */
#include "engine/core/SceneLoader.h"

#include "engine/core/Engine.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

namespace tw {

using Json = nlohmann::json;

struct StagedScene::Document {
    Json root;
};

// Defined here, where Document is complete, because destroying the pointer that owns it needs the
// full type.
StagedScene::StagedScene() = default;
StagedScene::~StagedScene() = default;

namespace {

// Thrown inside the loader only; its border turns it into a Status.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Counts template expansions inside one another, not objects. A template that contains itself
// would expand forever; with this limit the seventeenth expansion in a chain fails.
constexpr int kMaxTemplateDepth = 16;
// Far beyond any scene or template the game has, and low enough that the builder's recursion
// stays well inside the stack and a fan of templates inside memory.
constexpr int kMaxJsonDepth = 200;
// Counted by Builder::nesting_ over the finished tree, so levels added by templates count as well
// as those written in the file.
constexpr int kMaxObjectDepth = 100;
constexpr std::size_t kMaxObjects = 200'000;

// The name becomes part of a file path, so empty names, separators, ".." and NUL characters are
// refused. ".." is refused anywhere, so "a..b" fails while "level.1" passes.
bool safeName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// Error messages name the file by `label`, not by its full path. An unreadable file and bad syntax
// both end as LoadError.
Json readJson(const std::filesystem::path& file, const std::string& label) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw LoadError(label + ": cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Runs during parsing, so a document that nests too deep is given up before its whole tree
    // exists. The LoadError thrown here is no Json::exception and passes the catch below
    // unchanged. Returning true keeps the value.
    const Json::parser_callback_t bounded = [&label](int depth, Json::parse_event_t, Json&) {
        if (depth > kMaxJsonDepth) {
            throw LoadError(label + ": nested more than " + std::to_string(kMaxJsonDepth) +
                            " levels deep");
        }
        return true;
    };
    try {
        return Json::parse(text.str(), bounded);
    } catch (const Json::exception& e) {
        // Syntax errors, and numbers such as 1e400 that no double holds.
        throw LoadError(label + ": not valid JSON (" + e.what() + ")");
    }
}

// Refuses unknown keys, so a misspelt one is reported instead of silently ignored. It also proves
// that the entry is an object, which the callers' later lookups by key rely on.
void checkKeys(const Json& entry, std::initializer_list<std::string_view> allowed,
               const std::string& where) {
    if (!entry.is_object()) {
        throw LoadError(where + ": expected an object");
    }
    for (const auto& item : entry.items()) {
        bool known = false;
        for (std::string_view key : allowed) {
            known = known || item.key() == key;
        }
        if (!known) {
            throw LoadError(where + ": unknown key '" + item.key() + "'");
        }
    }
}

// Ids inside a template instance live under the instance's own prefix ("truck/wheel"), so that
// every instance is a separate id space and the scene can still reach into one.
void prefixReferences(Json& value, const std::string& prefix) {
    if (value.is_object()) {
        // The walk knows nothing of field types, so any object with "ref" as its sole key and a
        // string value counts as a reference. Inside "truck", {"ref": "wheel"} becomes {"ref":
        // "truck/wheel"}. A {"template": name} value is left alone, since it names a file and not
        // an id.
        if (value.size() == 1 && value.contains("ref") && value["ref"].is_string()) {
            value["ref"] = prefix + value["ref"].get<std::string>();
            return;
        }
        for (auto& item : value.items()) {
            prefixReferences(item.value(), prefix);
        }
    } else if (value.is_array()) {
        for (Json& element : value) {
            prefixReferences(element, prefix);
        }
    }
}

// Rewrites the ids of an entry and its descendants together with the references to them, so both
// still match. A malformed entry is passed over here and reported when build() checks it.
void prefixIds(Json& entry, const std::string& prefix) {
    if (!entry.is_object()) {
        return;
    }
    if (auto it = entry.find("id"); it != entry.end() && it->is_string()) {
        *it = prefix + it->get<std::string>();
    }
    if (auto it = entry.find("components"); it != entry.end() && it->is_array()) {
        for (Json& component : *it) {
            if (!component.is_object()) {
                continue;
            }
            if (auto id = component.find("id"); id != component.end() && id->is_string()) {
                *id = prefix + id->get<std::string>();
            }
            if (auto fields = component.find("fields"); fields != component.end()) {
                prefixReferences(*fields, prefix);
            }
        }
    }
    // Only a nested template instance has overrides. They may refer to ids of the template being
    // expanded, so they need the same prefix. The instance's own id was prefixed above, so in
    // "truck" an instance "wheel" later puts its contents under "truck/wheel/".
    if (auto it = entry.find("overrides"); it != entry.end()) {
        prefixReferences(*it, prefix);
    }
    if (auto it = entry.find("children"); it != entry.end() && it->is_array()) {
        for (Json& child : *it) {
            prefixIds(child, prefix);
        }
    }
}

using Builder = SceneLoader::Builder;

// A FieldReader over one JSON value, keeping the way down for error messages.
class JsonReader final : public FieldReader {
public:
    // Borrows `value`, so the JSON must outlive the reader. `where` names the object or component
    // and `field` starts the path that error messages show.
    JsonReader(Builder& builder, const Json& value, std::string where, std::string field)
        : builder_(builder), where_(std::move(where)) {
        stack_.push_back({&value, std::move(field)});
    }

    bool isNull() const override { return top().is_null(); }
    bool isString() const override { return top().is_string(); }
    bool isArray() const override { return top().is_array(); }
    bool isObject() const override { return top().is_object(); }

    bool boolean() override {
        if (!top().is_boolean()) {
            fail("expected true or false");
        }
        return top().get<bool>();
    }
    std::int64_t integer() override {
        if (top().is_number_integer()) {
            // get<std::int64_t>() would wrap a larger unsigned number to a negative one without
            // any error.
            if (top().is_number_unsigned() && top().get<std::uint64_t>() > INT64_MAX) {
                fail("integer out of range");
            }
            return top().get<std::int64_t>();
        }
        if (top().is_number_float()) {
            // A float beyond the 64-bit range has no integer to convert to.
            const double value = top().get<double>();
            // The range test comes first because converting a double that does not fit is
            // undefined. The upper bound is exclusive, as 2^63 is one more than the largest
            // integer. Then 3.0 survives the round trip and gives 3, while 3.5 is cut to 3,
            // differs and is refused.
            if (value >= -0x1p63 && value < 0x1p63 &&
                value == static_cast<double>(static_cast<std::int64_t>(value))) {
                return static_cast<std::int64_t>(value);
            }
        }
        fail("expected an integer");
    }
    double number() override {
        if (!top().is_number()) {
            fail("expected a number");
        }
        return top().get<double>();
    }
    std::string string() override {
        if (!top().is_string()) {
            fail("expected a string");
        }
        return top().get<std::string>();
    }
    // Text written anew from the parsed value, so spacing and key order may differ from the file.
    // A string keeps its quotes.
    std::string rawJson() override { return top().dump(); }

    std::size_t size() override {
        if (!top().is_array()) {
            fail("expected an array");
        }
        return top().size();
    }
    // Each successful enter() needs one leave(). A bad index throws the JSON library's own
    // exception, which the loader's callers catch as std::exception, without the field path.
    void enter(std::size_t index) override {
        stack_.push_back({&top().at(index), "[" + std::to_string(index) + "]"});
    }
    // Returns false for an absent key and then pushes nothing, so leave() may be called only after
    // true.
    bool enter(std::string_view key) override {
        if (!top().is_object()) {
            fail("expected an object");
        }
        const auto it = top().find(key);
        if (it == top().end()) {
            return false;
        }
        stack_.push_back({&*it, "." + std::string(key)});
        return true;
    }
    void leave() override { stack_.pop_back(); }
    void forEachMember(const std::function<void(std::string_view)>& visit) override {
        if (!top().is_object()) {
            fail("expected an object");
        }
        for (const auto& item : top().items()) {
            // During the visit the member's value is the current one, so the visitor reads it
            // without calling enter(). It must leave whatever it enters itself, or the pop below
            // removes the wrong frame.
            stack_.push_back({&item.value(), "." + item.key()});
            visit(item.key());
            stack_.pop_back();
        }
    }

    // These two are defined after Builder, because they call it and need its full type.
    void reference(HandleBase& slot, ReferenceFit fit, std::string_view expected) override;
    void afterReferences(std::function<std::string()> check) override;

    [[noreturn]] void fail(std::string_view message) override {
        throw LoadError(context() + ": " + std::string(message));
    }

    // Joins the segments into one path: "stops", "[2]" and ".speed" give "field 'stops[2].speed'",
    // after the object or component named in where_.
    std::string context() const {
        std::string field;
        for (const Frame& frame : stack_) {
            field += frame.segment;
        }
        return where_ + (field.empty() ? "" : ", field '" + field + "'");
    }

private:
    // One step of the way down: the borrowed value, and its piece of the path with its dot or
    // brackets included.
    struct Frame {
        const Json* value;
        std::string segment;
    };
    const Json& top() const { return *stack_.back().value; }

    Builder& builder_;
    std::string where_;
    std::vector<Frame> stack_;
};

} // namespace

// Builds object trees from entries and resolves their references once all exist.
class SceneLoader::Builder {
public:
    Builder(Engine& engine, std::string file) : engine_(engine), file_(std::move(file)) {}

    // Returns the objects as a flat list, root first and each parent before its children; nesting
    // is kept by the transforms. The list is never empty, since build() adds an object or throws.
    // References are still unset until resolve().
    std::vector<std::unique_ptr<SceneObject>> buildRoot(const Json& entry) {
        std::vector<std::unique_ptr<SceneObject>> tree;
        build(entry, nullptr, "", tree, file_, "", 0);
        return tree;
    }

    struct Pending {
        // Points into the object that was just read, so the handle must keep its address until
        // resolve(). Objects are held through unique_ptr, so growing the list of objects does not
        // move them.
        HandleBase* slot;
        ReferenceFit fit;
        std::string expected;
        // The full id with its instance prefixes, or the template's name when isTemplate is set.
        std::string id;
        bool isTemplate;
        // Taken when the value is read, because the reader and its path are gone by the time the
        // reference resolves.
        std::string context;
    };
    void addReference(Pending pending) { pending_.push_back(std::move(pending)); }
    void addCheck(std::function<std::string()> check, std::string context) {
        checks_.emplace_back(std::move(check), std::move(context));
    }

    // Must run after the last buildRoot(), so that an entry may refer to objects that come later
    // in the file. Assigns all handles first and runs the checks after that, so a check can look
    // through any handle.
    void resolve() {
        for (const Pending& p : pending_) {
            ReferenceTarget target;
            if (p.isTemplate) {
                std::string error;
                // May load another template file, with a Builder of its own, in the middle of this
                // loop.
                target.object = templateRoot(p.id, error);
                if (target.object == nullptr) {
                    throw LoadError(p.context + ": template '" + p.id + "': " + error);
                }
            } else {
                const auto it = ids_.find(p.id);
                if (it == ids_.end()) {
                    throw LoadError(p.context + ": unknown id '" + p.id + "'");
                }
                target = it->second;
            }
            // The slot's type decides here whether the object or component found suits it; null
            // means it does not.
            Tracked* fitted = p.fit(target);
            if (fitted == nullptr) {
                throw LoadError(p.context + ": '" + p.id + "' is not " + article(p.expected) +
                                p.expected);
            }
            p.slot->assign(fitted);
        }
        for (const auto& [check, context] : checks_) {
            // An empty string means that the check passed.
            if (std::string error = check(); !error.empty()) {
                throw LoadError(context + ": " + error);
            }
        }
    }

private:
    static std::string article(const std::string& noun) {
        return !noun.empty() &&
                       std::string_view("AEIOUaeiou").find(noun[0]) != std::string_view::npos
                   ? "an "
                   : "a ";
    }

    // A template that is still resolving is already in the list, so two templates that refer to
    // each other find one another here instead of loading without end.
    SceneObject* templateRoot(const std::string& name, std::string& error) {
        SceneManager& scenes = engine_.scenes();
        if (auto it = scenes.templates_.find(name); it != scenes.templates_.end()) {
            return it->second;
        }
        return SceneLoader::loadTemplate(engine_, name, error);
    }

    // Reads each template file once per Builder, however many instances use it. The result refers
    // into the cache, so expand() copies it before making changes.
    const Json& templateDocument(const std::string& name, const std::string& where) {
        if (!safeName(name)) {
            throw LoadError(where + ": refused template name '" + name + "'");
        }
        auto it = templateJson_.find(name);
        if (it == templateJson_.end()) {
            const std::string label = "templates/" + name + ".json";
            Json document;
            try {
                document =
                    readJson(engine_.scenes().folder() / "templates" / (name + ".json"), label);
            } catch (const LoadError& e) {
                // Wraps the error to add the object that uses the template, since the inner
                // message names just the template file.
                throw LoadError(where + ": template '" + name + "': " + e.what());
            }
            if (!document.is_object() || !document.contains("root")) {
                throw LoadError(where + ": " + label + ": expected {\"root\": {...}}");
            }
            it = templateJson_.emplace(name, std::move(document)).first;
        }
        return it->second["root"];
    }

    // Objects and components share one id space per Builder, so an object and a component cannot
    // have the same id either.
    void registerId(const std::string& id, ReferenceTarget target, const std::string& where) {
        if (!ids_.emplace(id, target).second) {
            throw LoadError(where + ": id '" + id + "' is used twice");
        }
    }

    // Follows child names down from the template's root: "body/door" takes the child "body", then
    // its child "door", and an empty path is the root itself. Among children of equal name the
    // first wins. Nested instances are not expanded yet, so a path cannot reach objects that come
    // from their templates.
    static Json* entryAt(Json& root, std::string_view path, const std::string& where) {
        Json* at = &root;
        while (!path.empty()) {
            const std::size_t slash = path.find('/');
            const std::string_view name = path.substr(0, slash);
            Json* next = nullptr;
            if (auto children = at->find("children");
                children != at->end() && children->is_array()) {
                for (Json& child : *children) {
                    if (child.is_object() && child.value("name", std::string()) == name) {
                        next = &child;
                        break;
                    }
                }
            }
            if (next == nullptr) {
                throw LoadError(where + ": no object '" + std::string(name) + "' to override");
            }
            at = next;
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        }
        return at;
    }

    // A template instance turns into a plain entry: the template's root with the instance's
    // placement and overrides applied, its ids under the instance's prefix.
    Json expand(const Json& instance, const std::string& scope, const std::string& where,
                std::string& prefix) {
        // "components" is not accepted here: an instance changes its template's components through
        // "overrides".
        checkKeys(instance,
                  {"template", "id", "name", "tag", "layer", "active", "position", "rotation",
                   "scale", "overrides", "children"},
                  where);
        if (!instance["template"].is_string()) {
            throw LoadError(where + ": \"template\" must be a name");
        }
        const std::string name = instance["template"].get<std::string>();
        Json entry = templateDocument(name, where);
        // With the id "truck" the contents live under "truck/", and the alias lets {"ref":
        // "truck"} find the instance's root object.
        if (auto id = instance.find("id"); id != instance.end() && id->is_string()) {
            prefix = id->get<std::string>() + "/";
            entry["$alias"] = id->get<std::string>();
        } else {
            // Without an id the instance gets a numbered prefix such as "#1/", or "truck/#2/"
            // inside "truck". The counter runs through the whole Builder, so two unnamed instances
            // of one template do not clash.
            prefix = scope + "#" + std::to_string(++anonymous_) + "/";
        }
        // Has to come before the overrides and extra children are merged in. Those are written in
        // the outer file's ids, and prefixing them here would point their references into the
        // template.
        prefixIds(entry, prefix);
        for (const char* key :
             {"name", "tag", "layer", "active", "position", "rotation", "scale"}) {
            if (auto it = instance.find(key); it != instance.end()) {
                entry[key] = *it;
            }
        }
        // Applied after the instance's own keys, so an override with an empty path wins over them,
        // and before the extra children are added, so its path finds only the template's own
        // objects.
        if (auto overrides = instance.find("overrides"); overrides != instance.end()) {
            if (!overrides->is_array()) {
                throw LoadError(where + ": \"overrides\" must be an array");
            }
            for (const Json& o : *overrides) {
                applyOverride(entry, o, where);
            }
        }
        // Added to the template's children rather than replacing them.
        if (auto children = instance.find("children"); children != instance.end()) {
            for (const Json& child : *children) {
                entry["children"].push_back(child);
            }
        }
        return entry;
    }

    void applyOverride(Json& entry, const Json& o, const std::string& where) {
        checkKeys(o,
                  {"path", "name", "tag", "layer", "active", "position", "rotation", "scale",
                   "components"},
                  where + ", override");
        // A missing path means the template's root.
        const std::string path = o.value("path", std::string());
        Json& target = *entryAt(entry, path, where);
        const std::string at = where + ", override '" + path + "'";
        for (const char* key :
             {"name", "tag", "layer", "active", "position", "rotation", "scale"}) {
            if (auto it = o.find(key); it != o.end()) {
                target[key] = *it;
            }
        }
        const auto components = o.find("components");
        if (components == o.end()) {
            return;
        }
        if (!components->is_object()) {
            throw LoadError(at + ": \"components\" must map class names to fields");
        }
        // Keyed by class name, so where an object has two components of one class, only the first
        // can be overridden.
        for (const auto& [type, fields] : components->items()) {
            Json* component = nullptr;
            if (auto list = target.find("components"); list != target.end() && list->is_array()) {
                for (Json& c : *list) {
                    if (c.is_object() && c.value("type", std::string()) == type) {
                        component = &c;
                        break;
                    }
                }
            }
            if (component == nullptr) {
                throw LoadError(at + ": the template has no component " + type + " there");
            }
            if (!fields.is_object()) {
                throw LoadError(at + ", component '" + type + "': fields must be an object");
            }
            // Each value replaces the template's whole field; arrays and objects are not merged.
            // "enabled" is the component's own switch and sits beside "fields", not in it.
            for (const auto& [field, value] : fields.items()) {
                if (field == "enabled") {
                    (*component)["enabled"] = value;
                } else {
                    (*component)["fields"][field] = value;
                }
            }
        }
    }

    template <class V>
    void readValue(const Json& entry, const char* key, V& out, const std::string& where) {
        // A missing key leaves `out` as it is, so the caller's value serves as the default.
        if (auto it = entry.find(key); it != entry.end()) {
            JsonReader reader(*this, *it, where, key);
            FieldTraits<V>::read(reader, out);
        }
    }

    void build(const Json& input, Transform* parent, const std::string& parentPath,
               std::vector<std::unique_ptr<SceneObject>>& tree, const std::string& file,
               const std::string& scope, int depth) {
        // Runs before the entry is checked, so that errors can name the object; hence the test for
        // an object first.
        const std::string name = input.is_object() ? input.value("name", std::string()) : "";
        const std::string where0 =
            file + ": object '" + (parentPath.empty() ? name : parentPath + "/" + name) + "'";
        // The expanded entry goes through build() again under the same parent, which also handles
        // a template whose root is itself an instance. `expanded` stays alive for that whole call,
        // since the readers point into it.
        if (input.is_object() && input.contains("template")) {
            if (depth >= kMaxTemplateDepth) {
                throw LoadError(where0 + ": templates nest too deep (a template using itself?)");
            }
            // Grows with each level, so a message shows the chain of templates that led to the
            // object.
            const std::string templateFile = file + " (template " + input["template"].dump() + ")";
            std::string innerScope;
            const Json expanded = expand(input, scope, where0, innerScope);
            build(expanded, parent, parentPath, tree, templateFile, innerScope, depth + 1);
            return;
        }
        // "$alias" is allowed because expand() writes it; an instance entry that has it is refused
        // there.
        checkKeys(input,
                  {"name", "id", "$alias", "tag", "layer", "active", "position", "rotation",
                   "scale", "components", "children"},
                  where0);
        const std::string objectName = input.value("name", std::string("GameObject"));
        const std::string path = parentPath.empty() ? objectName : parentPath + "/" + objectName;
        const std::string where = file + ": object '" + path + "'";

        // Counts every object this Builder makes, including those from templates. It catches
        // templates that multiply without nesting deeply: ten levels that each hold four of the
        // next stay under the depth limit but would make over a million objects.
        if (++objects_ > kMaxObjects) {
            throw LoadError(where + ": more than " + std::to_string(kMaxObjects) +
                            " objects (templates that fan out?)");
        }
        tree.push_back(std::make_unique<SceneObject>(engine_, objectName));
        SceneObject& object = *tree.back();
        if (parent != nullptr) {
            object.transform_.attach(parent);
        }
        // A template root can have both. With its own id "body" in the instance "truck", it is
        // found as "truck/body" and as "truck".
        for (const char* key : {"id", "$alias"}) {
            if (auto it = input.find(key); it != input.end()) {
                if (!it->is_string()) {
                    throw LoadError(where + ": \"id\" must be a string");
                }
                registerId(it->get<std::string>(), {&object, nullptr}, where);
            }
        }
        readValue(input, "tag", object.tag_, where);
        // Read into a local first, so the object never holds a layer outside the range. Without
        // the key it is 0.
        int layer = 0;
        readValue(input, "layer", layer, where);
        if (layer < 0 || layer > 31) {
            throw LoadError(where + ", field 'layer': " + std::to_string(layer) +
                            " is outside 0..31");
        }
        object.layer_ = layer;
        readValue(input, "active", object.activeSelf_, where);
        readValue(input, "position", object.transform_.localPosition_, where);
        readValue(input, "rotation", object.transform_.localRotation_, where);
        readValue(input, "scale", object.transform_.localScale_, where);

        if (auto components = input.find("components"); components != input.end()) {
            if (!components->is_array()) {
                throw LoadError(where + ": \"components\" must be an array");
            }
            for (const Json& c : *components) {
                addComponent(object, c, where);
            }
        }
        if (auto children = input.find("children"); children != input.end()) {
            if (!children->is_array()) {
                throw LoadError(where + ": \"children\" must be an array");
            }
            // Only an object with children adds a level, and the line after the loop takes it back
            // under the same condition. If the two differed, siblings would add up and a wide but
            // flat scene would hit the limit.
            if (!children->empty() && ++nesting_ > kMaxObjectDepth) {
                throw LoadError(where + ": children nest more than " +
                                std::to_string(kMaxObjectDepth) + " levels deep");
            }
            for (const Json& child : *children) {
                // `depth` is passed on unchanged, as it counts templates and not children.
                build(child, &object.transform_, path, tree, file, scope, depth);
            }
            nesting_ -= children->empty() ? 0 : 1;
        }
    }

    void addComponent(SceneObject& object, const Json& entry, const std::string& where) {
        checkKeys(entry, {"type", "id", "enabled", "fields"}, where + ", component");
        if (!entry.contains("type") || !entry["type"].is_string()) {
            throw LoadError(where + ": a component needs a \"type\"");
        }
        const std::string typeName = entry["type"].get<std::string>();
        const std::string at = where + ", component '" + typeName + "'";
        const TypeInfo* type = TypeRegistry::find(typeName);
        if (type == nullptr) {
            throw LoadError(at +
                            ": unknown component type (is it registered with tw::registerTypes?)");
        }
        if (!type->creatable()) {
            throw LoadError(at + ": this class cannot be made from scene data");
        }
        // The component exists from here on with its default values; the fields below overwrite
        // those that the data names.
        Component& component = object.addComponent(*type);
        bool enabled = true;
        readValue(entry, "enabled", enabled, at);
        component.setEnabled(enabled);
        if (auto id = entry.find("id"); id != entry.end()) {
            if (!id->is_string()) {
                throw LoadError(at + ": \"id\" must be a string");
            }
            // Registers the object along with the component, so a reference to this id can be
            // fitted to either.
            registerId(id->get<std::string>(), {&object, &component}, at);
        }
        const auto fields = entry.find("fields");
        if (fields == entry.end()) {
            return;
        }
        if (!fields->is_object()) {
            throw LoadError(at + ": \"fields\" must be an object");
        }
        // nlohmann::json keeps keys sorted, so fields are read in that order and not in the
        // file's. A field reader must not count on another field having been read before it.
        // Handles are filled in later, by resolve().
        for (const auto& [key, value] : fields->items()) {
            const FieldInfo* field = type->field(key);
            if (field == nullptr) {
                throw LoadError(at + ", field '" + key + "': " + typeName + " has no such field");
            }
            JsonReader reader(*this, value, at, key);
            field->ops->read(static_cast<Component*>(&component), reader);
        }
    }

    Engine& engine_;
    std::string file_;
    // Full ids, prefixes included, for all trees of this Builder; resolve() looks references up
    // here.
    std::unordered_map<std::string, ReferenceTarget> ids_;
    std::vector<Pending> pending_;
    std::vector<std::pair<std::function<std::string()>, std::string>> checks_;
    // Unchanged template documents by name, kept just for the life of this Builder.
    std::unordered_map<std::string, Json> templateJson_;
    int anonymous_ = 0;
    std::size_t objects_ = 0;
    int nesting_ = 0; // parents above the object being built, across templates
};

// Only records the slot; the handle is assigned in resolve(). The value must have exactly one key.
// Null fails too, so a caller that allows an empty reference has to test isNull() first.
void JsonReader::reference(HandleBase& slot, ReferenceFit fit, std::string_view expected) {
    const Json& value = top();
    const bool isRef =
        value.is_object() && value.size() == 1 && value.contains("ref") && value["ref"].is_string();
    const bool isTemplate = value.is_object() && value.size() == 1 && value.contains("template") &&
                            value["template"].is_string();
    if (!isRef && !isTemplate) {
        fail("expected a reference {\"ref\": id} or {\"template\": name}");
    }
    builder_.addReference({&slot, fit, std::string(expected),
                           value[isRef ? "ref" : "template"].get<std::string>(), isTemplate,
                           context()});
}

// Takes the field's path now, while the reader still stands on it, for use if the check fails
// later.
void JsonReader::afterReferences(std::function<std::string()> check) {
    builder_.addCheck(std::move(check), context());
}

// One bad name refuses the whole list, and `names` is replaced only when all of it was read.
Status SceneLoader::readSceneList(const std::filesystem::path& file,
                                  std::vector<std::string>& names) {
    try {
        const Json list = readJson(file, file.filename().string());
        if (!list.is_object() || !list.contains("scenes") || !list["scenes"].is_array()) {
            throw LoadError(file.filename().string() + ": expected {\"scenes\": [names]}");
        }
        std::vector<std::string> read;
        for (const Json& name : list["scenes"]) {
            if (!name.is_string() || !safeName(name.get<std::string>())) {
                throw LoadError(file.filename().string() + ": bad scene name " + name.dump());
            }
            read.push_back(name.get<std::string>());
        }
        names = std::move(read);
        return Status::success();
    } catch (const LoadError& e) {
        return Status::failure(e.what());
    }
}

// Needs no engine and creates no objects. `staged` changes only on success.
Status SceneLoader::parse(const std::filesystem::path& file, StagedScene& staged) {
    try {
        auto document = std::make_unique<StagedScene::Document>();
        document->root = readJson(file, file.filename().string());
        checkKeys(document->root, {"objects"}, file.filename().string());
        if (!document->root.contains("objects") || !document->root["objects"].is_array()) {
            throw LoadError(file.filename().string() + ": expected {\"objects\": [...]}");
        }
        staged.file = file;
        staged.document = std::move(document);
        return Status::success();
    } catch (const LoadError& e) {
        return Status::failure(e.what());
    }
}

// Needs a StagedScene that parse() has filled, as it uses the document without a test. Success
// drops the document and leaves the trees; failure drops the trees and keeps the document.
// Templates that finished loading on the way stay with the engine in both cases.
Status SceneLoader::build(Engine& engine, StagedScene& staged) {
    try {
        Builder builder(engine, staged.file.filename().string());
        for (const Json& entry : staged.document->root["objects"]) {
            staged.trees.push_back(builder.buildRoot(entry));
        }
        builder.resolve();
        staged.document.reset();
        return Status::success();
    } catch (const LoadError& e) {
        staged.trees.clear();
        // Covers what is not a LoadError, such as a JSON type error when "name" is a number. These
        // carry no object path, so at least the file is named.
        return Status::failure(e.what());
    } catch (const std::exception& e) {
        staged.trees.clear();
        return Status::failure(staged.file.filename().string() + ": " + e.what());
    }
}

// Returns the root, owned by the engine, or null with the reason in `error`.
SceneObject* SceneLoader::loadTemplate(Engine& engine, const std::string& name,
                                       std::string& error) {
    if (!safeName(name)) {
        error = "refused template name";
        return nullptr;
    }
    const std::string label = "templates/" + name + ".json";
    SceneManager& scenes = engine.scenes();
    std::vector<std::unique_ptr<SceneObject>> tree;
    try {
        const Json document = readJson(scenes.folder() / "templates" / (name + ".json"), label);
        if (!document.is_object() || !document.contains("root") || document.size() != 1) {
            throw LoadError(label + ": expected {\"root\": {...}}");
        }
        // A Builder of its own gives the template a separate id space: its references cannot reach
        // ids of the scene that asked for it.
        Builder builder(engine, label);
        tree = builder.buildRoot(document["root"]);
        for (auto& o : tree) {
            o->isTemplate_ = true;
        }
        // Listed before its references resolve, so a template may refer to itself.
        SceneObject* root = tree.front().get();
        scenes.templates_[name] = root;
        try {
            builder.resolve();
        } catch (...) {
            // The objects are destroyed with `tree` when this function returns, so the entry must
            // go, or later lookups would get a dangling pointer.
            scenes.templates_.erase(name);
            throw;
        }
        // Ownership passes to the engine only once everything resolved. Moving a unique_ptr does
        // not move its object, so `root` and the listed pointer stay valid.
        for (auto& o : tree) {
            engine.templates_.push_back(std::move(o));
        }
        return root;
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

} // namespace tw
