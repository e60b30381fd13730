#include <cstdio>

int main() {
    std::puts("hxplay: not yet playable");
    return 0;
}
