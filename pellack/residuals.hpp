#pragma once
// The normalised residual of each component of a sounding's rows.
#include "pellack/value_table.hpp"

namespace pellack {

// After the sounding's last frequency: the residual of every component of the
// first `entryCount` rows, or the missing value in its observed, predicted
// and residual slots when the component cannot be used.
void setResiduals(ValueTable& values, int entryCount);

// One component of one row (exposed for tests).
void setComponentResidual(ValueRow& row, const ComponentSlots& component);

}  // namespace pellack
