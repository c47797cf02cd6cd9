"""Driver of bench/shell.sh: times the module's start against a bare window."""
import os
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time

BIN = sys.argv[1]
ROUNDS = int(os.environ.get("SHELL_BENCH_ROUNDS", "7"))
IDLE_SECONDS = int(os.environ.get("SHELL_BENCH_IDLE_SECONDS", "60"))
TICKS = os.sysconf("SC_CLK_TCK")


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def peak_rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def cpu_seconds(pid):
    """CPU time of all the process's threads: nanoseconds from schedstat where
    the kernel keeps it (clock ticks of 10 ms would hide an idle module)."""
    total, found = 0, False
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
                total += int(stat.read().split()[0])
                found = True
        except (FileNotFoundError, ProcessLookupError):
            pass
    if found:
        return total / 1e9
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime + stime


def stop(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def scenario_file(work, text):
    path = f"{work}/scenario.json"
    with open(path, "w") as f:
        f.write(text)
    return path


def idle_cpu(commands, env):
    """Percent of a core each of `commands` uses over IDLE_SECONDS, all running
    side by side so that they see the same machine."""
    processes = [subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                 for command in commands]
    try:
        time.sleep(5)  # past start-up and the first polls
        before = [cpu_seconds(p.pid) for p in processes]
        time.sleep(IDLE_SECONDS)
        return [(cpu_seconds(p.pid) - b) / IDLE_SECONDS * 100 for p, b in zip(processes, before)]
    finally:
        for process in processes:
            stop(process)


def time_to_line(command, env, marker, timeout=30.0):
    """Seconds from the start of `command` to a line on stderr holding `marker`,
    and the peak RSS (KiB) half a second later."""
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        deadline = start + timeout
        for line in process.stderr:
            if marker in line:
                elapsed = time.monotonic() - start
                time.sleep(0.5)
                return elapsed, peak_rss_kib(process.pid)
            if time.monotonic() > deadline:
                break
        raise RuntimeError(f"{command[0]} never printed {marker!r}")
    finally:
        stop(process)


def main():
    work = tempfile.mkdtemp(prefix="qap-shell-bench-")
    port = free_port()
    sim = subprocess.Popen([f"{BIN}/qap5100-sim", "--listen", f"127.0.0.1:{port}"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        if sim.stdout.readline().strip() != "ready":
            raise RuntimeError("the simulator did not start")
        os.makedirs(f"{work}/mbf")
        os.makedirs(f"{work}/run", mode=0o700)
        with open(f"{work}/registry.ini", "w") as f:
            f.write(f"[SOFTWARE\\Quonix\\Orrery5.1\\MibFile]\nPath={work}/mbf/\n")
        with open(f"{work}/mbf/127.0.0.1.cfg", "w") as f:
            f.write(f"[Program Information]\nAgentPort={port}\nVersion=1\nSecurityModel=1\nSecurityLevel=0\n")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", QAP5100_REGISTRY=f"{work}/registry.ini",
                   XDG_RUNTIME_DIR=f"{work}/run", XDG_DATA_HOME=f"{work}/data", QAP5100_UNATTENDED="1")
        module_env = dict(env, QT_LOGGING_RULES="qap.shell.debug=true")
        module = [f"{BIN}/qap5100", "/I127.0.0.1", "/Rgauzet", "/Wmordant"]
        bare = [f"{BIN}/qap5100-barewindow", "127.0.0.1", str(port), "gauzet"]

        bare_runs, module_runs = [], []
        for _ in range(ROUNDS):  # interleaved, so that both see the same machine
            bare_runs.append(time_to_line(bare, env, "first answer"))
            module_runs.append(time_to_line(module, module_env, "(first answer)"))
        bare_time = statistics.median(t for t, _ in bare_runs)
        module_time = statistics.median(t for t, _ in module_runs)
        bare_rss = statistics.median(r for _, r in bare_runs)
        module_rss = statistics.median(r for _, r in module_runs)
        print(f"start to first lamp answer: module {module_time * 1000:.0f} ms, bare window {bare_time * 1000:.0f} ms "
              f"(median of {ROUNDS}; target at most 1.5x)")
        print(f"peak RSS: module {module_rss / 1024:.1f} MiB, bare window {bare_rss / 1024:.1f} MiB "
              f"(target at most 1.25x)")

        # Beside it, a bare window that polls the same objects as often and
        # blinks one lamp at the same rate: what polling and blinking cost at least.
        bare_blink = [f"{BIN}/qap5100-bareblink", "127.0.0.1", str(port), "gauzet"]
        idle, bare_idle = idle_cpu([module, bare_blink], env)
        print(f"idle CPU of the running module over {IDLE_SECONDS} s with the device on line: {idle:.4f}% of a core "
              f"(target under 0.05%; the simulated radios have stations, so two lamps blink)")
        print(f"idle CPU of a bare window with the same polls and one lamp blinking at the same rate: "
              f"{bare_idle:.4f}% of a core; module / bare {idle / bare_idle:.2f} (target at most 1.2)")

        # The same with lamps that do not blink, to tell the polls' share from the blinking's.
        steady_port = free_port()
        steady = subprocess.Popen([f"{BIN}/qap5100-sim", "--listen", f"127.0.0.1:{steady_port}",
                                   "--scenario", scenario_file(work, '{"set": {"6.6.0": 85}}')],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        try:
            if steady.stdout.readline().strip() != "ready":
                raise RuntimeError("the simulator did not start")
            with open(f"{work}/mbf/127.0.0.1.cfg", "w") as f:
                f.write(f"[Program Information]\nAgentPort={steady_port}\nVersion=1\nSecurityModel=1\nSecurityLevel=0\n")
            steady_idle, = idle_cpu([module], env)
        finally:
            stop(steady)
        print(f"idle CPU with steady lamps (polls only): {steady_idle:.4f}% of a core")

        print(f"FIGURE start_over_bare {module_time / bare_time:.2f}")
        print(f"FIGURE rss_over_bare {module_rss / bare_rss:.2f}")
        print(f"FIGURE idle_cpu_percent {idle:.4f}")
        print(f"FIGURE idle_over_bare_blink {idle / bare_idle:.2f}")
    finally:
        stop(sim)
        subprocess.run(["rm", "-rf", work], check=False)


if __name__ == "__main__":
    main()
