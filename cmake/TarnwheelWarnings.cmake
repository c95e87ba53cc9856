# Our own code builds with warnings on and treated as errors; third-party headers are SYSTEM.
function(tarnwheel_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
        -Wimplicit-fallthrough -Werror)
endfunction()
