// The shared nodes behind strings, arrays and objects, and the arena that holds
// the nodes of a parsed document. Private to json11.
#pragma once

#include "json11.hpp"

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace json11
{

// What keeps nodes alive: the arena of a parsed document, or a node built on its
// own. Owned values count their references here; the last one deletes it.
struct JsonOwner
{
    std::atomic<std::size_t> refs{0};
    virtual ~JsonOwner() = default;
};

struct JsonNode
{
    JsonOwner* owner = nullptr;
};

// The text lies in the owner; the std::string form that string_value() hands
// out is made on first use (and held by the owner).
struct JsonString : JsonNode
{
    std::string_view text;
    mutable std::atomic<const std::string*> string{nullptr};
};

// The items lie in one block; the vector form that array_items() hands out is
// made on first use.
struct JsonArray : JsonNode
{
    const Json* items = nullptr;
    std::size_t size = 0;
    mutable std::atomic<const Json::array*> vector{nullptr};
};

struct JsonMember
{
    std::string_view key;
    Json value;
};

// The members lie in one block, sorted by key bytes with unique keys; the map
// form that object_items() hands out is made on first use.
struct JsonObject : JsonNode
{
    const JsonMember* members = nullptr;
    std::size_t size = 0;
    mutable std::atomic<const Json::object*> map{nullptr};

    const Json* find(std::string_view key) const;
};

// Where the parser puts the nodes of one document: memory taken from a few large
// blocks and given back all at once. Only the std::string, vector and map forms
// made later need a destructor each.
class JsonArena final : public JsonOwner
{
public:
    // A form made on first use, kept until the arena goes.
    struct Form
    {
        virtual ~Form() = default;
        Form* next = nullptr;
    };
    template <class T>
    struct FormOf final : Form
    {
        T value;
    };

    JsonArena() = default;
    JsonArena(const JsonArena&) = delete;
    JsonArena& operator=(const JsonArena&) = delete;
    ~JsonArena() override;

    void* allocate(std::size_t size, std::size_t alignment);

    template <class T>
    T* make()
    {
        T* node = new (allocate(sizeof(T), alignof(T))) T();
        node->owner = this;
        return node;
    }

    std::string_view copy(std::string_view text);

    // Keeps a form until the arena goes; called from any thread.
    void keep(Form* form);

private:
    std::vector<std::unique_ptr<std::byte[]>> blocks;
    std::byte* cursor = nullptr;
    std::byte* limit = nullptr;
    std::size_t next_block_size = 64 * 1024;
    std::atomic<Form*> forms{nullptr};
};

// What the nodes, the arena and the parser need of Json's representation.
struct JsonAccess
{
    static Json string(const JsonString* node) { return borrowed(Json::Kind::String, node); }
    static Json array(const JsonArray* node) { return borrowed(Json::Kind::Array, node); }
    static Json object(const JsonObject* node) { return borrowed(Json::Kind::Object, node); }

    // A copy of value that holds no reference: for values that live inside the
    // same owner as the node that holds them.
    static Json borrow(const Json& value)
    {
        Json copy;
        copy.assign_data(value);
        return copy;
    }

    // Makes value hold a reference on its node's owner (a parsed root).
    static void own(Json& value)
    {
        if (!value.has_node() || value.m_owned)
            return;
        value.retain();
        value.m_owned = true;
    }

    static bool has_node(const Json& value) { return value.has_node(); }
    static const JsonString* string_of(const Json& value)
    {
        return static_cast<const JsonString*>(value.m_node);
    }
    static const JsonArray* array_of(const Json& value)
    {
        return static_cast<const JsonArray*>(value.m_node);
    }
    static const JsonObject* object_of(const Json& value)
    {
        return static_cast<const JsonObject*>(value.m_node);
    }

private:
    static Json borrowed(Json::Kind kind, const JsonNode* node)
    {
        Json value;
        value.m_kind = kind;
        value.m_node = node;
        return value;
    }
};

} // namespace json11
