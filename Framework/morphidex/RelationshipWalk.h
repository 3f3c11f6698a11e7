#pragma once

#include "morphidex/MorphidexTypes.h"
#include "morphidex/cRelationship.h"
#include "morphidex/cStructure.h"

#include <cstddef>
#include <vector>

namespace zopMorphidex
{

// What a walk does with a child it reaches.
enum class eWalkStep
{
    kSkip,    // not entered
    kDescend, // its own relationships are walked next
    kStop     // the whole walk ends
};

// Walks the relationships of the given types from start, depth first: the
// children of each type in turn, each child's subtree before its next sibling.
// enter(child, type) decides for every child reached; leave(structure) follows
// the end of each entered structure's subtree, start's last. The stack is kept
// on the heap, so chains of any depth in the files are safe. False when a step
// stopped the walk.
template <typename Enter, typename Leave>
bool walkRelationships(cStructure const& start, RelationshipTypeList const& types, Enter&& enter,
                       Leave&& leave)
{
    struct sFrame
    {
        explicit sFrame(cStructure const* structure) : mStructure(structure) {}
        cStructure const* mStructure;
        size_t mType = 0;
        size_t mChild = 0;
        RelationshipPtr mRelationship;
    };
    std::vector<sFrame> stack;
    stack.emplace_back(&start);
    while (!stack.empty())
    {
        sFrame& top = stack.back();
        while (!top.mRelationship && top.mType < types.size())
            if (!(top.mRelationship = top.mStructure->getRelationship(types[top.mType])))
                ++top.mType;
        if (!top.mRelationship)
        {
            cStructure const& done = *top.mStructure;
            stack.pop_back();
            leave(done);
            continue;
        }
        StructureList const& children = top.mRelationship->getChildren();
        if (top.mChild == children.size())
        {
            top.mRelationship.reset();
            top.mChild = 0;
            ++top.mType;
            continue;
        }
        StructurePtr const child = children[top.mChild++];
        switch (enter(child, types[top.mType]))
        {
        case eWalkStep::kStop:
            return false;
        case eWalkStep::kDescend:
            stack.emplace_back(child.get());
            break;
        case eWalkStep::kSkip:
            break;
        }
    }
    return true;
}

} // namespace zopMorphidex
