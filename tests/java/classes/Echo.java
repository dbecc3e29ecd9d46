// Prints what main received, one line per element, so a test can see nulls, counts and blanks.
public class Echo {
    public static void main(String[] args) {
        if (args == null) {
            System.out.println("Echo: null");
        } else {
            System.out.println("Echo: " + args.length);
            for (String arg : args) {
                System.out.println("[" + arg + "] " + arg.length());
            }
        }
        System.out.flush();
    }
}
