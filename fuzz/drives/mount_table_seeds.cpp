// Writes the seed corpus of the mount table fuzzer: this machine's own mount table when it can
// be read, and mount lines of every kind the reader tells apart (discs, escapes, pseudo file
// systems, optional fields).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mount_table_seeds CORPUS_DIR\n");
        return 1;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    if (std::ifstream own("/proc/self/mountinfo"); own) {
        std::ostringstream text;
        text << own.rdbuf();
        std::ofstream(dir / "machine") << text.str();
    }
    std::ofstream(dir / "kinds") << "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                                    "40 22 11:0 / /media/cdrom rw,nosuid master:3 - iso9660 /dev/sr0 ro\n"
                                    "41 22 11:1 / /media/My\\040Disc\\134x ro - udf /dev/sr1 ro\n"
                                    "42 22 0:5 / /dev rw - devtmpfs udev rw\n"
                                    "43 22 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
                                    "44 22 0:27 / /run rw - tmpfs tmpfs rw\n"
                                    "bad line\n";
    std::ofstream(dir / "label") << "MAG\\x201995\\x2";
    return 0;
}
