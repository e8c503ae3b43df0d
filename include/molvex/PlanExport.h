#pragma once
/// \file
/// \brief The export macro of the plan library.

/// Marks a class or function as part of the shared library's interface; everything else
/// in the library is hidden.
#define MOLVEX_PLAN_EXPORT __attribute__((visibility("default")))
