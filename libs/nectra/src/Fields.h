#pragma once

// The preprocessor's share of NECTRA_RECORD and NECTRA_EVENT.

/// Applies `macro(type, name)` to each of up to 32 `(type, name)` pairs.
#define NECTRA_FOR_EACH_FIELD(macro, ...) __VA_OPT__(NECTRA_RESCAN(NECTRA_FIELD_STEP(macro, __VA_ARGS__)))

#define NECTRA_FIELD_STEP(macro, field, ...) \
  macro field __VA_OPT__(NECTRA_FIELD_AGAIN NECTRA_PARENS(macro, __VA_ARGS__))
#define NECTRA_FIELD_AGAIN() NECTRA_FIELD_STEP
#define NECTRA_PARENS ()
#define NECTRA_RESCAN(...) NECTRA_RESCAN_8(NECTRA_RESCAN_8(NECTRA_RESCAN_8(NECTRA_RESCAN_8(__VA_ARGS__))))
#define NECTRA_RESCAN_8(...) NECTRA_RESCAN_2(NECTRA_RESCAN_2(NECTRA_RESCAN_2(NECTRA_RESCAN_2(__VA_ARGS__))))
#define NECTRA_RESCAN_2(...) NECTRA_RESCAN_1(NECTRA_RESCAN_1(__VA_ARGS__))
#define NECTRA_RESCAN_1(...) __VA_ARGS__
