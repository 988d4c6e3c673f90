# stillroom_synthesise_speech(TARGET DIR WORDS name:voice:text...): a target (built with everything) that
# synthesises each text with flite in one of Debian's voices (slt, rms, awb, kal16, ...) into DIR/name.wav,
# made 16 kHz mono 16-bit with sox. Nothing recorded is committed: every build makes the words. Without
# flite or sox the target makes nothing.
find_program(FLITE_PROGRAM flite)
find_program(SOX_PROGRAM sox)

function(stillroom_synthesise_speech target)
    cmake_parse_arguments(S "" "DIR" "WORDS" ${ARGN})
    set(outputs "")
    if(FLITE_PROGRAM AND SOX_PROGRAM)
        foreach(word ${S_WORDS})
            string(REPLACE ":" ";" parts "${word}")
            list(GET parts 0 name)
            list(GET parts 1 voice)
            list(GET parts 2 text)
            set(out "${S_DIR}/${name}.wav")
            add_custom_command(
                OUTPUT "${out}"
                COMMAND ${CMAKE_COMMAND} -E make_directory "${S_DIR}"
                COMMAND ${FLITE_PROGRAM} -voice ${voice} -t "${text}" -o "${out}.flite.wav"
                COMMAND ${SOX_PROGRAM} "${out}.flite.wav" -r 16000 -c 1 -b 16 "${out}"
                COMMAND ${CMAKE_COMMAND} -E remove "${out}.flite.wav"
                COMMENT "Synthesising '${text}' (${voice})"
                VERBATIM)
            list(APPEND outputs "${out}")
        endforeach()
    else()
        message(WARNING "flite or sox missing (Debian packages flite, sox): no synthesised words in ${S_DIR}")
    endif()
    add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
