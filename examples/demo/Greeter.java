// A small class for the demo: main prints its arguments, the JVM's version and a computation.
public class Greeter {
    public static void main(String[] args) {
        String who = (args == null || args.length == 0) ? "without arguments" : String.join(" ", args);
        System.out.println("Hello " + who + ", from Java " + System.getProperty("java.version"));
        long sum = 0;
        for (int i = 1; i <= 1000; i++) sum += (long) i * i;
        System.out.println("Sum of the squares 1..1000 = " + sum);
    }
}
