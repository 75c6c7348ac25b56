# Sourced by the test scripts that stop, kill or close a run in its middle:
# a run that lasts long enough for that, without any switch in the program.
# Where a CPU-limited cgroup can be made (v2, or v1's cpu controller; root
# on most machines), the program gets 1 % of a CPU. Elsewhere (a container
# without a writable cgroup, a normal user) strace delays each of the copy's
# system calls, copy_file_range and pwrite64, which the window's event loop
# does not make, so the window itself stays quick.
#
#   slow_prepare          picks the way; returns 1, with the reason in
#                         SLOW_LACKS, where there is none
#   run_slowly CMD...     execs CMD slowed; start it with & in the calling
#                         shell and $! is CMD's own process (its windows
#                         carry that pid, and signals sent to it reach CMD)
#   slow_cleanup          removes the cgroup (call it from the EXIT trap)
#
# A shell starts a job with & with SIGINT ignored: a test that sends SIGINT
# runs `run_slowly env --default-signal=INT PROGRAM ...`.
SLOW_WAY= SLOW_GROUP= SLOW_LACKS=
# Microseconds each copy call waits: a 1 MiB part takes at least this long.
SLOW_DELAY=${SLOW_DELAY:-300000}

slow_prepare() {
  local group="parzello-slow-$$-$RANDOM"
  if [ "$(stat -fc %T /sys/fs/cgroup 2>/dev/null)" = cgroup2fs ]; then
    if mkdir "/sys/fs/cgroup/$group" 2>/dev/null; then
      SLOW_GROUP="/sys/fs/cgroup/$group"
      echo "1000 100000" >"$SLOW_GROUP/cpu.max" 2>/dev/null && { SLOW_WAY=cgroup2; return 0; }
      slow_cleanup
    fi
  elif [ -d /sys/fs/cgroup/cpu ] && mkdir "/sys/fs/cgroup/cpu/$group" 2>/dev/null; then
    SLOW_GROUP="/sys/fs/cgroup/cpu/$group"
    echo 1000 >"$SLOW_GROUP/cpu.cfs_quota_us" 2>/dev/null && { SLOW_WAY=cgroup1; return 0; }
    slow_cleanup
  fi
  if ! command -v strace >/dev/null; then
    # Root could install it: then this is a broken set-up, not a lack.
    SLOW_LACKS="strace is not installed and no CPU-limited cgroup can be made"
    [ "$(id -u)" -ne 0 ] || SLOW_LACKS="$SLOW_LACKS (scripts/setup.sh installs strace)"
    return 1
  fi
  if ! "${SLOW_STRACE[@]}" true 2>/dev/null; then
    SLOW_LACKS="${MACHINE_LACKS:-machine lacks: }a writable cgroup with a CPU controller, and ptrace (strace cannot trace here)"
    return 1
  fi
  SLOW_WAY=strace
}

# -D: strace traces from a process of its own, so CMD keeps the caller's pid
# and strace ends with it; with seccomp it stops only at the delayed calls.
SLOW_STRACE=(strace -D -f --seccomp-bpf -o /dev/null -e trace=copy_file_range,pwrite64
             -e inject=copy_file_range,pwrite64:delay_enter="$SLOW_DELAY" --)

run_slowly() {
  case "$SLOW_WAY" in
    cgroup2) echo "$BASHPID" >"$SLOW_GROUP/cgroup.procs" && exec "$@" ;;
    cgroup1) echo "$BASHPID" >"$SLOW_GROUP/tasks" && exec "$@" ;;
    strace) exec "${SLOW_STRACE[@]}" "$@" ;;
  esac
  echo "run_slowly: cannot slow $* down ($SLOW_WAY)" >&2
  exit 1
}

slow_cleanup() {
  [ -n "$SLOW_GROUP" ] || return 0
  # A cgroup is removed only without processes: any still in it (a failed
  # test's) go back to the parent group first.
  local procs=cgroup.procs pid _
  [ "$SLOW_WAY" = cgroup1 ] && procs=tasks
  for _ in $(seq 20); do
    while read -r pid; do echo "$pid" >"$(dirname "$SLOW_GROUP")/$procs"; done <"$SLOW_GROUP/$procs" 2>/dev/null
    rmdir "$SLOW_GROUP" 2>/dev/null && break
    sleep 0.1
  done
  SLOW_GROUP=
}
