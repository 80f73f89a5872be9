// The object the shared precompiled header is built for.
