#pragma once

#include "ui/cTableColumn.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quoravex
{

// The columns of the anatomy term tables: the visible, highlighted and pinned
// toggles and the name.
enum TermColumnKind : int
{
    kTermColumnVisible = 0,
    kTermColumnHighlighted = 1,
    kTermColumnPinned = 2,
    kTermColumnName = 3
};

// Visible, highlighted, pinned (when pins are enabled, QRXProperty 61) and name.
std::vector<int> termColumnKinds();
// The column of a kind, with its localised title; null for another value.
std::shared_ptr<zopUI::cTableColumn> createTermColumn(int kind);
// The state bit a toggle kind shows; 0 for the name and other values.
uint8_t stateBitOfKind(int kind);
// On when every structure below has the bits, mixed when some have them.
int toggleStateOf(uint8_t all, uint8_t any, uint8_t bit);

} // namespace Quoravex
