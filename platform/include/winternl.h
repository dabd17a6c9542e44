// SPDX-License-Identifier: MIT
// The NT status type, declared for the Linux build as the Windows SDK's winternl.h declares it.
#pragma once

#include <windows.h>

typedef int32_t NTSTATUS;
