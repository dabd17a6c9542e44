// SPDX-License-Identifier: MIT
// CPU time of the whole process, every thread counted (a GL driver may draw on its own threads).
#pragma once

namespace frametime {

double ProcessCpuSeconds();

}  // namespace frametime
