# SPDX-License-Identifier: MIT
# Runs COMMAND with its standard output a pipe of one page (4,096 bytes) that is not read, sends it
# SIGNAL once the pipe has been full for half a second (the command then waits to write), and reads
# the pipe to its end:
#   perl signal_blocked.pl SIGNAL COMMAND...
# Prints "status N" (128 + the signal's number for a command that a signal ended) and "bytes N",
# the bytes read from the pipe, or "the command ended before the pipe was full". Perl's core
# modules only, which Debian's perl-base has.
use strict;
use warnings;
use POSIX qw(dup2 _exit WIFSIGNALED WTERMSIG WEXITSTATUS);

my ($signal, @command) = @ARGV;
die "usage: perl signal_blocked.pl SIGNAL COMMAND...\n" unless @command && $signal =~ /^[A-Z]+$/;

# Linux's fcntl for a pipe's size and ioctl for the bytes a pipe holds.
my $F_SETPIPE_SZ = 1031;
my $FIONREAD = 0x541B;
pipe(my $reader, my $writer) or die "pipe: $!\n";
fcntl($writer, $F_SETPIPE_SZ, 4096) or die "the pipe's size: $!\n";
my $pid = fork // die "fork: $!\n";
if ($pid == 0) {
  close $reader;
  defined dup2(fileno $writer, 1) or _exit(125);
  exec { $command[0] } @command or _exit(126);
}
close $writer;
# Up to 10 s, in steps of 50 ms: the pipe must hold its 4,096 bytes, or the same count, for 10
# steps in a row.
my ($held, $same, $ended) = (-1, 0, 0);
for (my $step = 0; $step < 200 && $same < 10; ++$step) {
  select(undef, undef, undef, 0.05);
  if (waitpid($pid, POSIX::WNOHANG) == $pid) {
    $ended = 1;
    last;
  }
  my $count = pack('i', 0);
  ioctl($reader, $FIONREAD, $count) or die "the pipe's bytes: $!\n";
  $count = unpack('i', $count);
  $same = ($count > 0 && $count == $held) ? $same + 1 : 0;
  $held = $count;
}
if ($ended) {
  print "the command ended before the pipe was full\n";
} else {
  kill($signal, $pid) or die "kill $signal: $!\n";
}
my ($bytes, $buffer) = (0, '');
while (my $read = sysread($reader, $buffer, 65536)) {
  $bytes += $read;
}
waitpid($pid, 0) unless $ended;
my $status = $?;
print 'status ', (WIFSIGNALED($status) ? 128 + WTERMSIG($status) : WEXITSTATUS($status)), "\n";
print "bytes $bytes\n";
