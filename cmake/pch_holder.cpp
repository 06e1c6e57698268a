// The precompiled headers of cmake/build.cmake are compiled with this target's flags; the
// targets that reuse them compile with the same flags.
