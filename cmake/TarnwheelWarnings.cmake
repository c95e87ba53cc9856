# Our own code builds with warnings on; third-party headers are SYSTEM. The team's presets and CI
# treat warnings as errors, while a plain `cmake` build (a user's or a packager's, perhaps with a
# newer compiler that warns about more) keeps them as warnings.
option(TARNWHEEL_WERROR "Treat compiler warnings in our own code as errors" OFF)

function(tarnwheel_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
        -Wimplicit-fallthrough $<$<BOOL:${TARNWHEEL_WERROR}>:-Werror>)
endfunction()
