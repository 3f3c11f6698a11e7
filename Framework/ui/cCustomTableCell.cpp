#include "ui/cCustomTableCell.h"

#include "imaging/cImage.h"

namespace zopUI
{

cCustomTableCell::~cCustomTableCell() = default;

} // namespace zopUI
