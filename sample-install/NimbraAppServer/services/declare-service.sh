# Sourced by the suite's install scripts on Linux: declares a service for the console's local
# supervisor. Each service has a folder here:
#   NAME/service.conf  the declaration (exec=, arg= one per argument, directory=, readyfile=)
#   NAME/pid           "PID STARTTIME" while the service runs
#   NAME/stopping      when an ignored stop is forced (ms since the epoch)
#   NAME/output.log    the program's output
#   NAME/lock          taken by each operation on the service
# Removing NAME/ uninstalls the service.

# declare_service ROOT NAME WORKDIR READYFILE PROGRAM [ARG ...]
# READYFILE may be empty: the service counts as running as soon as its program runs.
declare_service() {
    ds_root=$1
    ds_name=$2
    ds_dir=$3
    ds_ready=$4
    shift 4
    ds_state="$ds_root/services/$ds_name"
    mkdir -p "$ds_state" || return 1
    {
        echo "# Declared by the install script of $ds_name"
        echo "exec=$1"
        shift
        for ds_arg in "$@"; do
            echo "arg=$ds_arg"
        done
        echo "directory=$ds_dir"
        if [ -n "$ds_ready" ]; then
            echo "readyfile=$ds_ready"
        fi
    } >"$ds_state/service.conf.new" && mv "$ds_state/service.conf.new" "$ds_state/service.conf"
}

# The stand-in program of the suite's servers: $IMCFG_DEMO_SERVICE, else bin/imcfg-demo-service of the
# installation. Ends the script when it is missing.
demo_program() {
    dp_program=${IMCFG_DEMO_SERVICE:-$1/bin/imcfg-demo-service}
    if [ ! -x "$dp_program" ]; then
        echo "the demo service program $dp_program is missing" >&2
        exit 1
    fi
    echo "$dp_program"
}
