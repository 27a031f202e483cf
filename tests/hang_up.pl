# SPDX-License-Identifier: MIT
# Runs COMMAND on a pseudo-terminal that hangs up while the command waits to write to it:
#   perl hang_up.pl [--after SECONDS] MODE COMMAND...
# MODE says what is on the terminal: "output" standard input and output (standard error stays
# this script's), "all" standard error too, "controlling" all three, with the terminal the
# controlling one of the command's own session, and "controlling_output" the same with standard
# error this script's. The terminal's output is stopped (as by Ctrl-S) before the command starts,
# so the command's first write to it waits; once the command waits in a call on descriptor 1 (or
# after 2 s where /proc does not tell), or SECONDS after it started where another process writes
# for it (wine's console), the terminal's other end is closed. Prints "status N" (128 + the
# signal's number for a command that a signal ended) and "core dumped" when it dumped core. Perl's
# core modules only, which Debian's perl-base has.
use strict;
use warnings;
use Fcntl qw(O_RDWR O_NOCTTY);
use POSIX qw(setsid dup2 _exit WIFSIGNALED WTERMSIG WEXITSTATUS WIFSTOPPED WUNTRACED TCSANOW IXON);

my $after;
if (@ARGV >= 2 && $ARGV[0] eq '--after') {
  (undef, $after) = splice(@ARGV, 0, 2);
}
my ($mode, @command) = @ARGV;
die "usage: perl hang_up.pl [--after SECONDS] output|all|controlling|controlling_output COMMAND...\n"
  unless @command && $mode =~ /^(output|all|controlling|controlling_output)$/
  && (!defined $after || $after =~ /^[0-9]+$/);

# Linux's ioctl numbers for unlocking a pseudo-terminal and reading its number.
my $TIOCSPTLCK = 0x40045431;
my $TIOCGPTN = 0x80045430;
sysopen(my $master, '/dev/ptmx', O_RDWR | O_NOCTTY) or die "/dev/ptmx: $!\n";
my $unlocked = pack('i', 0);
ioctl($master, $TIOCSPTLCK, $unlocked) or die "unlocking the pseudo-terminal: $!\n";
my $number = pack('i', 0);
ioctl($master, $TIOCGPTN, $number) or die "the pseudo-terminal's number: $!\n";
my $terminal = '/dev/pts/' . unpack('i', $number);

sysopen(my $slave, $terminal, O_RDWR | O_NOCTTY) or die "$terminal: $!\n";
my $settings = POSIX::Termios->new;
$settings->getattr(fileno $slave) or die "${terminal}'s settings: $!\n";
$settings->setiflag($settings->getiflag | IXON);
$settings->setattr(fileno $slave, TCSANOW) or die "${terminal}'s settings: $!\n";
syswrite($master, "\x13") == 1 or die "stopping ${terminal}'s output: $!\n";

my $pid = fork // die "fork: $!\n";
if ($pid == 0) {
  close $master;
  my $flags = O_RDWR | O_NOCTTY;
  if ($mode =~ /^controlling/) {
    # A session's leader that opens a terminal without O_NOCTTY makes it the session's.
    setsid() or _exit(125);
    close $slave;
    $flags = O_RDWR;
    sysopen($slave, $terminal, $flags) or _exit(125);
  }
  my @descriptors = $mode =~ /output$/ ? (0, 1) : (0, 1, 2);
  for my $descriptor (@descriptors) {
    defined dup2(fileno $slave, $descriptor) or _exit(125);
  }
  exec { $command[0] } @command or _exit(126);
}
close $slave;

# /proc/PID/syscall gives the call that the process waits in, then its arguments: the first is
# its descriptor.
my ($waiting, $ended) = (0, 0);
if (defined $after) {
  sleep $after;
  $waiting = 1;
}
# Up to 10 s, in steps of 20 ms.
for (my $step = 0; $step < 500; ++$step, select(undef, undef, undef, 0.02)) {
  if (waitpid($pid, POSIX::WNOHANG) == $pid) {
    $ended = 1;
    last;
  }
  last if $waiting;
  my $line;
  if (open(my $call, '<', "/proc/$pid/syscall")) {
    $line = <$call>;
  }
  if (!defined $line) {
    select(undef, undef, undef, 2);
    $waiting = 1;
    last;
  }
  if ($line =~ /^[0-9]+ 0x1 /) {
    $waiting = 1;
    last;
  }
}
if ($ended) {
  print "the command ended before the terminal hung up\n";
} else {
  # The hang-up wakes the waiting write before it signals the session: a command that ran at once
  # could see the write fail before SIGHUP comes, as on a loaded machine. Stopped, it runs again
  # only on the SIGCONT that the kernel sends after SIGHUP, with SIGHUP already pending, as it is
  # for a command that is not in the write at that moment.
  if ($mode =~ /^controlling/) {
    kill 'STOP', $pid;
    waitpid($pid, WUNTRACED) == $pid && WIFSTOPPED(${^CHILD_ERROR_NATIVE})
      or die "the command did not stop\n";
  }
  close $master;
  waitpid($pid, 0);
  print "the command did not wait to write to the terminal within 10 s\n" unless $waiting;
}
my $status = $?;
print 'status ', (WIFSIGNALED($status) ? 128 + WTERMSIG($status) : WEXITSTATUS($status)), "\n";
print "core dumped\n" if $status & 128;
