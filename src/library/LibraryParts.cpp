// The shared library's code is the plan libraries' archives, linked whole; the build
// system needs one source file of the library's own, and this is it.
