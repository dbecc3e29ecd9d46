// Prints the heap in use after a full collection, in bytes.
public class HeapProbe {
    public static void main(String[] args) {
        Runtime runtime = Runtime.getRuntime();
        for (int i = 0; i < 3; ++i) {
            System.gc();
        }
        System.out.println("HeapProbe: " + (runtime.totalMemory() - runtime.freeMemory()));
        System.out.flush();
    }
}
