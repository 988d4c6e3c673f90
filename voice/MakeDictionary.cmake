# cmake -DSOURCE=<cmu dict> -DOUTPUT=<entry file> -P MakeDictionary.cmake
# Writes one line per word: the word, a space and its phones. Alternate pronunciations ("word(2) ...") are
# dropped so that every word stands on one line; lines end with a single line feed; empty lines go.
file(STRINGS "${SOURCE}" lines ENCODING UTF-8)
list(TRANSFORM lines REPLACE "\r$" "")
list(FILTER lines EXCLUDE REGEX "^[^ ]+\\([0-9]+\\)( |$)")
list(FILTER lines EXCLUDE REGEX "^$")
list(JOIN lines "\n" text)
get_filename_component(dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
file(WRITE "${OUTPUT}.part" "${text}\n")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
