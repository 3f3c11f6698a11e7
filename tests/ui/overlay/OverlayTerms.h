#pragma once

#include "ui/cTableDataSource.h"

#include <string>
#include <vector>

// 200 anatomy terms: each structure on both sides and as a numbered part.
inline std::vector<zopCore::cString> anatomyTerms()
{
    static char const* const structures[] = {"Clavicle", "Femur",   "Fibula",  "Humerus", "Mandible",
                                             "Maxilla",  "Patella", "Radius",  "Rib",     "Sacrum",
                                             "Scapula",  "Sternum", "Tibia",   "Ulna",    "Vertebra",
                                             "Biceps",   "Deltoid", "Gluteus", "Soleus",  "Trapezius",
                                             "Kidney",   "Lung",    "Ureter",  "Ovary",   "Femoral artery"};
    std::vector<zopCore::cString> terms;
    for (char const* structure : structures)
        for (char const* side : {"left", "right"})
            for (int part = 1; part <= 4; ++part)
                terms.emplace_back(std::string(structure) + ", " + side + " part " + std::to_string(part));
    return terms;
}

// The terms as the rows of a list.
class cTermsSource : public zopUI::cTableListDataSource
{
public:
    cTermsSource() : mTerms(anatomyTerms()) {}
    zopCore::cString getText(zopUI::IndexPath const& row, size_t) override { return mTerms[row.getIndex(0)]; }
    size_t getNumberOfRows() override { return mTerms.size(); }

private:
    std::vector<zopCore::cString> mTerms;
};

// The terms starting with the text, first parts only: a completion list.
inline std::vector<zopCore::cString> termsStartingWith(zopCore::cString const& text)
{
    std::vector<zopCore::cString> found;
    for (auto const& term : anatomyTerms())
        if (term.startsWithIgnoreCase(text) && term.contains("part 1"))
            found.push_back(term);
    return found;
}
