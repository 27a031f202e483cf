# SPDX-License-Identifier: MIT
# The package test package_build_environment_dpkg: the record of the build's environment read by
# dpkg's own modules as the .buildinfo file it is (deb-buildinfo(5)):
#   perl build_environment_dpkg_check.pl RECORD DPKG_QUERY FILE...
# FILE... are the release's files that the record must name (all but the record and the checksums
# file), beside it. Dpkg::Control reads it as CTRL_FILE_BUILDINFO, with the fields that format
# requires and a Build-Date in a changelog's format, the packages' SOURCE_DATE_EPOCH where its
# Environment gives one; Dpkg::Checksums reads its MD5, SHA-1 and SHA-256 checksums, which name
# those files and no other, each as its bytes are; and its Installed-Build-Depends, read by
# Dpkg::Deps, names every Essential package that dpkg has installed, each at one version. Dies,
# saying what is wrong, on the first that fails.
use strict;
use warnings;
use File::Basename qw(dirname basename);
use POSIX qw(strftime);
use Dpkg::Control;
use Dpkg::Checksums;
use Dpkg::Deps;

my ($record, $dpkg_query, @expected) = @ARGV;
die "usage: $0 RECORD DPKG_QUERY FILE...\n" unless defined $dpkg_query;
my $folder = dirname($record);

my $control = Dpkg::Control->new(type => CTRL_FILE_BUILDINFO);
$control->load($record);
for my $field (qw(Format Source Binary Version Checksums-Md5 Checksums-Sha1 Checksums-Sha256
                  Build-Architecture Build-Date Installed-Build-Depends)) {
    die "$record has no $field field\n" unless defined $control->{$field};
}
die "$record is of format $control->{Format}, not 1.0\n" unless $control->{Format} eq '1.0';

# The date, as a changelog entry gives it (RFC 5322), and the one the packages are dated by.
my $date = $control->{'Build-Date'};
my %months = (Jan => 0, Feb => 1, Mar => 2, Apr => 3, May => 4, Jun => 5, Jul => 6, Aug => 7,
              Sep => 8, Oct => 9, Nov => 10, Dec => 11);
$date =~ /^(Mon|Tue|Wed|Thu|Fri|Sat|Sun), (\d\d) (\w\w\w) (\d{4}) (\d\d):(\d\d):(\d\d) \+0000$/
    && exists $months{$3}
    or die "$record has the Build-Date \"$date\", not a changelog's date in UTC\n";
if (($control->{Environment} // '') =~ /^SOURCE_DATE_EPOCH="(\d+)"$/m) {
    my $wanted = strftime('%a, %d %b %Y %H:%M:%S +0000', gmtime $1);
    die "$record has the Build-Date \"$date\", but its SOURCE_DATE_EPOCH is $wanted\n"
        unless $date eq $wanted;
}

# The checksums: of the release's files, all three of each, and each as the file's bytes are
# (add_from_file dies on a size or checksum that is not the file's).
my $checksums = Dpkg::Checksums->new();
$checksums->add_from_control($control);
my @listed = sort $checksums->get_files();
my @wanted = sort map { basename($_) } @expected;
die "$record names the files\n  @listed\nnot the release's\n  @wanted\n"
    unless "@listed" eq "@wanted";
for my $file (@listed) {
    for my $algorithm (qw(md5 sha1 sha256)) {
        die "$record gives $file no $algorithm checksum\n"
            unless defined $checksums->get_checksum($file, $algorithm);
    }
    $checksums->add_from_file("$folder/$file", key => $file);
}

# The packages installed, each at one version, the Essential ones among them.
my $depends = deps_parse($control->{'Installed-Build-Depends'}, reduce_arch => 0)
    or die "$record has an Installed-Build-Depends that Dpkg::Deps cannot read\n";
my %named;
for my $dependency ($depends->get_deps()) {
    die "$record names \"$dependency\" in Installed-Build-Depends, not PACKAGE (= VERSION)\n"
        unless $dependency->isa('Dpkg::Deps::Simple') && defined $dependency->{relation}
            && $dependency->{relation} eq '=';
    $named{$dependency->{package}} = 1;
}
open my $query, '-|', $dpkg_query, '-W', '-f=${db:Status-Abbrev}\t${Package}\t${Essential}\n'
    or die "cannot run $dpkg_query: $!\n";
my @missing;
while (my $line = <$query>) {
    chomp $line;
    my ($state, $package, $essential) = split /\t/, $line;
    push @missing, $package if $state =~ /^ii/ && $essential eq 'yes' && !$named{$package};
}
close $query or die "$dpkg_query -W failed\n";
die "$record leaves out the Essential packages @missing\n" if @missing;
printf "%s: read by dpkg's modules; %d files checksummed, %d packages\n", $record,
    scalar @listed, scalar keys %named;
