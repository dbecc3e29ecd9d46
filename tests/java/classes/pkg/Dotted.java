package pkg;

public class Dotted {
    public static void main(String[] args) {
        System.out.println("Dotted ran");
        System.out.flush();
    }
}
