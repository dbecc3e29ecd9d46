# Sourced by the batch benches: make_photos <folder> writes the 20 test photos (4000x3000 JPEG)
# once: one plasma photo with noise, then 19 shifted copies, all different, made in seconds.
make_photos() {
    local dir=$1
    mkdir -p "$dir"
    [ -f "$dir/photo19.jpg" ] && return
    convert-im6.q16 -seed 42 -size 4000x3000 plasma:fractal -blur 0x1 \
        -attenuate 0.3 +noise Gaussian -quality 90 "$dir/photo00.jpg"
    for i in $(seq 1 19); do
        convert-im6.q16 "$dir/photo00.jpg" -roll +$((i * 173))+$((i * 97)) \
            -quality 90 "$dir/photo$(printf %02d "$i").jpg"
    done
}
