#pragma once

// What kind of build the tests run in, for the few tests whose full length only an
// optimised, uninstrumented build can afford: under the sanitizers or without
// optimisation the simulation runs ten to forty times slower.

namespace inkfly::test {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
#else
inline constexpr bool kSanitizedBuild = false;
#endif

#ifdef __OPTIMIZE__
inline constexpr bool kOptimisedBuild = true;
#else
inline constexpr bool kOptimisedBuild = false;
#endif

}  // namespace inkfly::test
