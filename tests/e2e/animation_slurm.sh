#!/usr/bin/env bash
# A film on a one-node Slurm cluster started here from Debian's packages:
# a job array renders ranges of frames into PNGs, a job that depends on it
# joins them. The frames must be the bytes of a one-process render, and the
# film must hold every frame. When the scheduler cannot start (not root, no
# slurm-wlm or munge), the test says why and is skipped (status 77).

. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
passer() {
  echo "SKIPPED: $*"
  exit 77
}

[ "$(id -u)" -eq 0 ] || passer "Slurm's daemons need root here (slurmd starts the jobs as their user)"
for outil in munged slurmctld slurmd sbatch squeue; do
  command -v "$outil" >/dev/null || passer "$outil missing (apt-get install slurm-wlm munge)"
done

S="$E2E_TMP/slurm"
F="$E2E_TMP/film"
mkdir -p "$S"/{etat,spool,munge} "$F"/plages "$F"/seul
hote=$(hostname -s)
cpus=$(nproc)

# munge: a key of our own, its socket and logs in the scenario's folder.
dd if=/dev/urandom of="$S/munge/munge.key" bs=1024 count=1 status=none
chmod 700 "$S/munge"
chmod 400 "$S/munge/munge.key"
MUNGE_SOCKET="$S/munge/munge.socket"
munged --force --key-file="$S/munge/munge.key" --socket="$MUNGE_SOCKET" --pid-file="$S/munge/munged.pid" \
  --log-file="$S/munge/munged.log" --seed-file="$S/munge/munged.seed" ||
  passer "munged does not start: $(tail -3 "$S/munge/munged.log" 2>/dev/null)"

cat >"$S/slurm.conf" <<CONF
ClusterName=quilvane
SlurmctldHost=$hote
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$MUNGE_SOCKET
CredType=cred/munge
StateSaveLocation=$S/etat
SlurmdSpoolDir=$S/spool
SlurmctldPidFile=$S/slurmctld.pid
SlurmdPidFile=$S/slurmd.pid
SlurmctldLogFile=$S/slurmctld.log
SlurmdLogFile=$S/slurmd.log
SlurmctldPort=$((20000 + RANDOM % 20000))
SlurmdPort=$((40000 + RANDOM % 20000))
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
SchedulerType=sched/backfill
ReturnToService=2
MpiDefault=none
NodeName=$hote CPUs=$cpus State=UNKNOWN
PartitionName=essai Nodes=$hote Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF="$S/slurm.conf"

arreter_slurm() {
  local pid
  for f in "$S/slurmd.pid" "$S/slurmctld.pid" "$S/munge/munged.pid"; do
    pid=$(cat "$f" 2>/dev/null)
    [ -n "$pid" ] && arreter_pid "$pid"
  done
}
trap 'arreter_slurm; nettoyer' EXIT

slurmctld -i || passer "slurmctld does not start: $(tail -3 "$S/slurmctld.log" 2>/dev/null)"
slurmd || passer "slurmd does not start: $(tail -3 "$S/slurmd.log" 2>/dev/null)"
noeud_pret() { sinfo -h -o %T 2>/dev/null | grep -qE '^(idle|mixed)'; }
attendre 60 noeud_pret || passer "the node is not ready: $(sinfo -h 2>&1 | head -2); $(tail -3 "$S/slurmd.log")"

annoncer "the job array renders ranges of frames"
cd "$F" || exit 1
cat >film.sbatch <<SH
#!/bin/bash
#SBATCH --job-name=film --array=0-2 --cpus-per-task=1 --output=$F/tache-%a.log
PAR_TACHE=2
A=\$((SLURM_ARRAY_TASK_ID * PAR_TACHE + 1)); B=\$((A + PAR_TACHE - 1))
export ASAN_OPTIONS=detect_leaks=0
"$QUILVANE" animate fern dragon -o plages/%04d.png --duration 1 --fps 6 --size 64x48 --points 2e5 \\
    --frames \$A-\$B --threads 1 --quiet
SH
tache=$(sbatch --parsable --chdir="$F" film.sbatch) || echec "sbatch refused the array"
jonction=$(sbatch --parsable --chdir="$F" --dependency=afterok:"$tache" --output="$F/jonction.log" \
  --wrap "ASAN_OPTIONS=detect_leaks=0 '$QUILVANE' animate --join 'plages/%04d.png' -o film.mp4 --fps 6") ||
  echec "sbatch refused the join"
fini() { [ -z "$(squeue -h -j "$tache,$jonction" 2>/dev/null)" ]; }
attendre 240 fini || echec "the jobs did not end: $(squeue 2>&1)"

annoncer "the frames are those of one process, the film has every one"
"$QUILVANE" animate fern dragon -o seul/%04d.png --duration 1 --fps 6 --size 64x48 --points 2e5 --threads 2 --quiet ||
  echec "the one-process render failed"
for i in 1 2 3 4 5 6; do
  n=$(printf %04d "$i")
  [ -s "plages/$n.png" ] || echec "frame $n missing: $(cat tache-*.log)"
  cmp -s "plages/$n.png" "seul/$n.png" || echec "frame $n differs from the one-process render"
done
[ -s film.mp4 ] || echec "no film: $(cat jonction.log)"
grep -q "film.mp4 : 6 image(s)" jonction.log || echec "the join did not take 6 frames: $(cat jonction.log)"
exit 0
