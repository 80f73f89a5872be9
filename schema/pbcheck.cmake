# Copies one schema with its package renamed to pbcheck, so that stock protoc
# can compile it into libprotobuf classes beside ours (tests and benchmarks).
# Fields named after C++20 keywords that this protoc does not escape get a
# trailing underscore in the copy; the wire form is unchanged.
# cmake -DIN=<schema> -DOUT=<copy> -P pbcheck.cmake
file(READ "${IN}" text)
string(REGEX REPLACE "package[ \t]+protocol[ \t]*;" "package pbcheck;" text "${text}")
string(REGEX REPLACE "([ \t])(requires|concept|co_await|co_return|co_yield|char8_t|consteval|constinit)([ \t]*=)"
       "\\1\\2_\\3" text "${text}")
file(WRITE "${OUT}" "${text}")
