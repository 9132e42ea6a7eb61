// The object that carries the libraries' shared precompiled header.
