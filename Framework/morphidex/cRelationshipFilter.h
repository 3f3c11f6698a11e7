#pragma once

#include "morphidex/MorphidexTypes.h"

#include <functional>

namespace zopMorphidex
{

// Decides which structures a related-structure walk may reach. Without an index
// it accepts every structure; with one, only the children of mParent in it.
class cRelationshipFilter
{
public:
    cRelationshipFilter(std::shared_ptr<cRelationshipIndex> index, StructurePtr parent);
    virtual ~cRelationshipFilter();

    virtual bool accept(StructurePtr const& structure, RelationshipType type) const;

    std::shared_ptr<cRelationshipIndex> const& getRelationshipIndex() const { return mRelationshipIndex; }
    StructurePtr const& getParent() const { return mParent; }

private:
    std::shared_ptr<cRelationshipIndex> mRelationshipIndex;
    StructurePtr mParent;
};

// A filter that hands the base decision to a function of the caller's.
class cCustomRelationshipFilter : public cRelationshipFilter
{
public:
    using Function = std::function<bool(cRelationshipFilter const&, StructurePtr const&, RelationshipType,
                                        bool baseResult)>;

    cCustomRelationshipFilter(std::shared_ptr<cRelationshipIndex> index, StructurePtr parent,
                              Function function);
    ~cCustomRelationshipFilter() override;

    // An empty function raises std::bad_function_call.
    bool accept(StructurePtr const& structure, RelationshipType type) const override;

private:
    Function mFunction;
};

} // namespace zopMorphidex
