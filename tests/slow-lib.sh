# Sourced by the test scripts that stop, kill or close a run in its middle:
# a run that lasts long enough for that, without any switch in the program.
# strace delays each of the copy's system calls (copy_file_range, pwrite64:
# calls the window's event loop does not make, so the window stays quick);
# it needs ptrace, which root and most users have. Where ptrace is refused,
# a cgroup gives the program 1 % of a CPU (v2, or v1's cpu controller; root
# on most machines, though not in a container without a writable cgroup),
# which slows the window too. PARZELLO_SLOW_WAY=strace|cgroup picks one.
#
#   slow_prepare          picks the way; returns 1, with the reason in
#                         SLOW_LACKS, where there is none
#   run_slowly CMD...     execs CMD slowed; start it with & in the calling
#                         shell and $! is CMD's own process (its windows
#                         carry that pid, and signals sent to it reach CMD)
#   slow_cleanup          removes the cgroup (call it from the EXIT trap)
#
# A shell starts a job with & with SIGINT ignored: a test that sends SIGINT
# runs `run_slowly env --default-signal=INT PROGRAM ...`. Variables for CMD
# go through env as well: an assignment before a shell function changes the
# shell's own locale.
SLOW_WAY= SLOW_GROUP= SLOW_LACKS=
# Microseconds each copy call waits: a 1 MiB part takes at least this long.
SLOW_DELAY=${SLOW_DELAY:-300000}
# -D: strace traces from a process of its own, so CMD keeps the caller's pid
# and strace ends with it; with seccomp it stops only at the delayed calls.
SLOW_STRACE=(strace -D -f --seccomp-bpf -o /dev/null -e trace=copy_file_range,pwrite64
             -e inject=copy_file_range,pwrite64:delay_enter="$SLOW_DELAY" --)

slow_prepare() {
  local way
  for way in ${PARZELLO_SLOW_WAY:-strace cgroup}; do
    case "$way" in
      strace) strace_delays && { SLOW_WAY=strace; return 0; } ;;
      cgroup) make_slow_cgroup && return 0 ;;
    esac
  done
  if ! command -v strace >/dev/null || ! command -v python3 >/dev/null; then
    # Root could install them: then this is a broken set-up, not a lack.
    SLOW_LACKS="strace or python3 is not installed, and no CPU-limited cgroup can be made (scripts/setup.sh installs them)"
  else
    SLOW_LACKS="${MACHINE_LACKS:-machine lacks: }ptrace (strace cannot trace here) and a writable cgroup with a CPU controller"
  fi
  return 1
}

# True when strace runs here and really delays a copy (ptrace can be refused
# outright, or only for a process that is not the tracer's child).
strace_delays() {
  command -v strace >/dev/null && command -v python3 >/dev/null || return 1
  local dir start
  dir="$(mktemp -d)" || return 1
  start=$(date +%s%N)
  # One pwrite, which a cp might not make (it may clone the blocks instead).
  "${SLOW_STRACE[@]}" python3 -c 'import os, sys
fd = os.open(sys.argv[1], os.O_WRONLY | os.O_CREAT, 0o600)
os.pwrite(fd, b"x", 0)' "$dir/a" 2>/dev/null && [ -s "$dir/a" ] \
    && [ $(($(date +%s%N) - start)) -ge $((SLOW_DELAY * 1000)) ]
  local ok=$?
  rm -rf "$dir"
  return $ok
}

make_slow_cgroup() {
  local group="parzello-slow-$$-$RANDOM"
  if [ "$(stat -fc %T /sys/fs/cgroup 2>/dev/null)" = cgroup2fs ]; then
    mkdir "/sys/fs/cgroup/$group" 2>/dev/null || return 1
    SLOW_GROUP="/sys/fs/cgroup/$group" SLOW_WAY=cgroup2
    { echo "1000 100000" >"$SLOW_GROUP/cpu.max"; } 2>/dev/null && return 0
  elif [ -d /sys/fs/cgroup/cpu ]; then
    mkdir "/sys/fs/cgroup/cpu/$group" 2>/dev/null || return 1
    SLOW_GROUP="/sys/fs/cgroup/cpu/$group" SLOW_WAY=cgroup1
    { echo 1000 >"$SLOW_GROUP/cpu.cfs_quota_us"; } 2>/dev/null && return 0
  else
    return 1
  fi
  slow_cleanup
  SLOW_WAY=
  return 1
}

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
